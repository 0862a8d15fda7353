#include "curlpp/http/CHTTPBaseRequest.h"
#include "curlpp/http/CHTTPGetRequest.h"
#include "curlpp/http/CHTTPPostRequest.h"
#include "curlpp/http/IHTTPClient.h"
#include "tessel/IString.h"

namespace curlpp::http {

using tessel::P;
using tessel::String;

bool CHTTPBaseRequest::NameOrder::operator()(const String& a, const String& b) const {
    return a->compare(b) < 0;
}

void CHTTPBaseRequest::setHeader(const String& name, const String& value) {
    m_headers[name] = value;
}

void CHTTPBaseRequest::apply(IHTTPClient* client) {
    for (const auto& [name, value] : m_headers)
        client->addHeader(name, value);
}

CHTTPGetRequest::CHTTPGetRequest(const tessel::IURI* url) : m_url(url ? url->clone() : nullptr) {}

P<tessel::IURI> CHTTPGetRequest::getURL() {
    return m_url;
}

void CHTTPGetRequest::apply(IHTTPClient* client) {
    CHTTPBaseRequest::apply(client);
    client->setURL(m_url);
    client->setMethod(0);
}

CHTTPPostRequest::CHTTPPostRequest(const tessel::IURI* url) : m_url(url ? url->clone() : nullptr) {}

void CHTTPPostRequest::addField(const String& name, const String& value) {
    m_fields.emplace_back(name, value);
}

P<tessel::IURI> CHTTPPostRequest::getURL() {
    return m_url;
}

void CHTTPPostRequest::apply(IHTTPClient* client) {
    CHTTPBaseRequest::apply(client);
    client->setURL(m_url);
    if (!m_fields.empty())
        client->setMethod(1);
    for (const auto& [name, value] : m_fields)
        client->addPostField(name, value);
}

} // namespace curlpp::http
