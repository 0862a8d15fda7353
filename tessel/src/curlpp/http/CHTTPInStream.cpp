#include "curlpp/http/CHTTPInStream.h"

#include "tessel/CException.h"
#include "tessel/IURI.h"

namespace curlpp::http {

CHTTPInStream::CHTTPInStream(tessel::IInStream* stream) : m_stream(stream) {
    if (!m_stream)
        throw tessel::CInvalidArgError(u"stream", u"CHTTPInStream::CHTTPInStream");
}

CHTTPInStream::~CHTTPInStream() = default;

int64_t CHTTPInStream::getPosition() { return m_stream->getPosition(); }
int64_t CHTTPInStream::getSize() { return m_stream->getSize(); }
bool CHTTPInStream::isClosed() { return m_stream->isClosed(); }
void CHTTPInStream::close() { m_stream->close(); }
tessel::P<tessel::IURI> CHTTPInStream::getURI() { return m_stream->getURI(); }
void CHTTPInStream::readExactly(void* buffer, int32_t count) { m_stream->readExactly(buffer, count); }
int32_t CHTTPInStream::read(void* buffer, int32_t count) { return m_stream->read(buffer, count); }
int32_t CHTTPInStream::readSome(void* buffer, int32_t count) { return m_stream->readSome(buffer, count); }
void CHTTPInStream::skipExactly(int32_t count) { m_stream->skipExactly(count); }
int32_t CHTTPInStream::skip(int32_t count) { return m_stream->skip(count); }
int32_t CHTTPInStream::skipSome(int32_t count) { return m_stream->skipSome(count); }
bool CHTTPInStream::isEnd() { return m_stream->isEnd(); }

} // namespace curlpp::http
