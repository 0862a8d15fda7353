#include "curlpp/http/CHTTPResponse.h"

#include "bodyText.h"

#include "tessel/CMemoryIOStream.h"
#include "tessel/CStringOutStream.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

namespace curlpp::http {

using tessel::P;
using tessel::String;

void CHTTPBaseResponse::setHeader(IHTTPHeader* header) {
    m_header = header;
}

P<IHTTPHeader> CHTTPBaseResponse::getHeader() {
    return m_header;
}

CHTTPResponse::CHTTPResponse(tessel::IIOStream* body) : m_body(body) {
    if (!m_body) {
        m_body = tessel::make<tessel::CMemoryIOStream>();
        m_inMemory = true;
    }
}

CHTTPResponse::~CHTTPResponse() = default;

String CHTTPResponse::getBodyText() {
    auto* seekable = tessel::queryCast<tessel::ISeekableInStream>(m_body.get());
    if (!seekable)
        return tessel::fromWChar(u"");
    return seekableBodyText(seekable);
}

int CHTTPResponse::write(const void* bytes, int size) {
    m_body->write(bytes, size);
    return size;
}

void CHTTPResponse::finish() {}

P<tessel::IIOStream> CHTTPResponse::getBodyStream() {
    return m_body;
}

} // namespace curlpp::http
