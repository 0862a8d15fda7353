#include "bodyText.h"
#include "curlpp/http/CJsonResponse.h"
#include "curlpp/http/CXmlResponse.h"
#include "tessel/CException.h"
#include "tessel/CJsonParser.h"
#include "tessel/stringConv.h"

#include <exception>

namespace curlpp::http {

using tessel::P;
using tessel::String;

CJsonResponse::CJsonResponse() : m_body(tessel::make<tessel::CMemoryIOStream>()) {}

CJsonResponse::~CJsonResponse() = default;

String CJsonResponse::getBodyText() {
    return seekableBodyText(m_body.get());
}

int CJsonResponse::write(const void* bytes, int size) {
    m_body->write(bytes, size);
    return size;
}

void CJsonResponse::finish() {
    m_object = nullptr;
    m_array = nullptr;
    m_body->seek(0);
    try {
        String text = seekableBodyText(m_body.get());
        tessel::CJsonParser parser;
        P<tessel::IVariant> root = parser.parse(text);
        m_object = dynamic_cast<tessel::CVariantMap*>(root.get());
        m_array = dynamic_cast<tessel::CVariantArray*>(root.get());
    } catch (const tessel::CException&) {
        throw;
    } catch (const std::exception& error) {
        throw tessel::CException(tessel::fromCodePage(error.what()));
    }
}

P<tessel::CVariantMap> CJsonResponse::getObject() {
    return m_object;
}

P<tessel::CVariantArray> CJsonResponse::getArray() {
    return m_array;
}

CXmlResponse::CXmlResponse() : m_body(tessel::make<tessel::CMemoryIOStream>()) {}

CXmlResponse::~CXmlResponse() = default;

String CXmlResponse::getBodyText() {
    return seekableBodyText(m_body.get());
}

int CXmlResponse::write(const void* bytes, int size) {
    m_body->write(bytes, size);
    return size;
}

void CXmlResponse::finish() {
    m_document = nullptr;
    m_body->seek(0);
    P<tessel::CXmlDocument> document = tessel::make<tessel::CXmlDocument>(String("utf-8"), String("1.0"));
    document->load(*m_body);
    m_document = document;
}

P<tessel::CXmlDocument> CXmlResponse::getDocument() {
    return m_document;
}

} // namespace curlpp::http
