#include "tessel/CDataOutStream.h"

#include "tessel/CException.h"
#include "tessel/IURI.h"

namespace tessel {

CDataOutStream::CDataOutStream(IOutStream* stream) : m_stream(stream) {
    if (!m_stream)
        throw CInvalidArgError(u"no stream", u"CDataOutStream::CDataOutStream", nullptr, &typeid(CDataOutStream));
}

int64_t CDataOutStream::getPosition() {
    return m_stream->getPosition();
}

int64_t CDataOutStream::getSize() {
    return m_stream->getSize();
}

bool CDataOutStream::isClosed() {
    return m_stream->isClosed();
}

void CDataOutStream::close() {
    m_stream->close();
}

P<IURI> CDataOutStream::getURI() {
    return m_stream->getURI();
}

void CDataOutStream::write(const void* buffer, int32_t count) {
    m_stream->write(buffer, count);
}

int32_t CDataOutStream::writeSome(const void* buffer, int32_t count) {
    return m_stream->writeSome(buffer, count);
}

void CDataOutStream::flush() {
    m_stream->flush();
}

void CDataOutStream::writeInt32(int32_t value) {
    uint32_t bits = uint32_t(value);
    uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    m_stream->write(bytes, 4);
}

} // namespace tessel
