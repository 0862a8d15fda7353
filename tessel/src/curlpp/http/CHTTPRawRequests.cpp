#include "curlpp/http/CHTTPRawPostRequest.h"
#include "curlpp/http/CHTTPRawPutRequest.h"
#include "curlpp/http/IHTTPClient.h"
#include "tessel/IString.h"

namespace curlpp::http {

using tessel::P;
using tessel::String;

CHTTPRawRequest::CHTTPRawRequest(const tessel::IURI* url, tessel::IInStream* body, const String& contentType,
                                 int method)
    : m_url(url ? url->clone() : nullptr), m_body(body), m_contentType(contentType), m_method(method) {}

P<tessel::IURI> CHTTPRawRequest::getURL() {
    return m_url;
}

void CHTTPRawRequest::apply(IHTTPClient* client) {
    CHTTPBaseRequest::apply(client);
    client->setURL(m_url);
    client->addHeader("Content-Type", m_contentType);
    client->setBodyStream(m_body);
    client->setMethod(m_method);
}

CHTTPRawPostRequest::CHTTPRawPostRequest(const tessel::IURI* url, tessel::IInStream* body, const String& contentType)
    : CHTTPRawRequest(url, body, contentType, 1) {}

CHTTPRawPutRequest::CHTTPRawPutRequest(const tessel::IURI* url, tessel::IInStream* body, const String& contentType)
    : CHTTPRawRequest(url, body, contentType, 2) {}

} // namespace curlpp::http
