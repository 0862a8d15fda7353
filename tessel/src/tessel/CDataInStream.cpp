#include "tessel/CDataInStream.h"

#include "tessel/CException.h"
#include "tessel/IURI.h"

namespace tessel {

CDataInStream::CDataInStream(IInStream* stream) : m_stream(stream) {
    if (!m_stream)
        throw CInvalidArgError(u"no stream", u"CDataInStream::CDataInStream", nullptr, &typeid(CDataInStream));
}

int64_t CDataInStream::getPosition() {
    return m_stream->getPosition();
}

int64_t CDataInStream::getSize() {
    return m_stream->getSize();
}

bool CDataInStream::isClosed() {
    return m_stream->isClosed();
}

void CDataInStream::close() {
    m_stream->close();
}

P<IURI> CDataInStream::getURI() {
    return m_stream->getURI();
}

void CDataInStream::readExactly(void* buffer, int32_t count) {
    m_stream->readExactly(buffer, count);
}

int32_t CDataInStream::read(void* buffer, int32_t count) {
    return m_stream->read(buffer, count);
}

int32_t CDataInStream::readSome(void* buffer, int32_t count) {
    return m_stream->readSome(buffer, count);
}

void CDataInStream::skipExactly(int32_t count) {
    m_stream->skipExactly(count);
}

int32_t CDataInStream::skip(int32_t count) {
    return m_stream->skip(count);
}

int32_t CDataInStream::skipSome(int32_t count) {
    return m_stream->skipSome(count);
}

bool CDataInStream::isEnd() {
    return m_stream->isEnd();
}

int32_t CDataInStream::readInt32() {
    uint8_t bytes[4];
    m_stream->readExactly(bytes, 4);
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

} // namespace tessel
