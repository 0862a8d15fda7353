#include "tessel/CDataOutStream.h"

#include "tessel/CException.h"
#include "tessel/IStreamMarker.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"

namespace tessel {

CDataOutStream::CDataOutStream(IOutStream* stream)
    : m_stream(stream), m_seekable(queryCast<ISeekableOutStream>(stream)),
      m_resetable(queryCast<IResetableOutStream>(stream)) {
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

bool CDataOutStream::queryDelegate(const std::type_info& type, IBase*& delegate, SDelegateChain*& delegates) {
    // Casts find the seek and marker interfaces only when the wrapped stream has them.
    if (!m_seekable && (type == typeid(ISeekableOutStream) || type == typeid(ISeekableDataOutStream) ||
                        type == typeid(ISeekableStream)))
        return false;
    if (!m_resetable && (type == typeid(IResetableOutStream) || type == typeid(IResetableDataOutStream) ||
                         type == typeid(IResetableStream)))
        return false;
    return CObject::queryDelegate(type, delegate, delegates);
}

IResetableOutStream* CDataOutStream::resetable() {
    if (!m_resetable)
        throw CMethodNotImplementedError(String(), this);
    return m_resetable;
}

ISeekableOutStream* CDataOutStream::seekable() {
    if (!m_seekable)
        throw CMethodNotImplementedError(String(), this);
    return m_seekable;
}

P<IStreamMarker> CDataOutStream::createMarker() {
    return resetable()->createMarker();
}

void CDataOutStream::resetToMarker(IStreamMarker* marker) {
    resetable()->resetToMarker(marker);
}

void CDataOutStream::seek(int64_t position) {
    seekable()->seek(position);
}

void CDataOutStream::seekFromEnd(int64_t offset) {
    seekable()->seekFromEnd(offset);
}

void CDataOutStream::seekRelative(int64_t offset) {
    seekable()->seekRelative(offset);
}

} // namespace tessel
