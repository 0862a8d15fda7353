#include "tessel/CDataInStream.h"

#include "tessel/CException.h"
#include "tessel/IStreamMarker.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"

namespace tessel {

CDataInStream::CDataInStream(IInStream* stream)
    : m_stream(stream), m_seekable(queryCast<ISeekableInStream>(stream)),
      m_resetable(queryCast<IResetableInStream>(stream)) {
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

bool CDataInStream::queryDelegate(const std::type_info& type, IBase*& delegate, SDelegateChain*& delegates) {
    // Casts find the seek and marker interfaces only when the wrapped stream has them.
    if (!m_seekable &&
        (type == typeid(ISeekableInStream) || type == typeid(ISeekableDataInStream) || type == typeid(ISeekableStream)))
        return false;
    if (!m_resetable && (type == typeid(IResetableInStream) || type == typeid(IResetableDataInStream) ||
                         type == typeid(IResetableStream)))
        return false;
    return CObject::queryDelegate(type, delegate, delegates);
}

IResetableInStream* CDataInStream::resetable() {
    if (!m_resetable)
        throw CMethodNotImplementedError(String(), this);
    return m_resetable;
}

ISeekableInStream* CDataInStream::seekable() {
    if (!m_seekable)
        throw CMethodNotImplementedError(String(), this);
    return m_seekable;
}

P<IStreamMarker> CDataInStream::createMarker() {
    return resetable()->createMarker();
}

void CDataInStream::resetToMarker(IStreamMarker* marker) {
    resetable()->resetToMarker(marker);
}

void CDataInStream::seek(int64_t position) {
    seekable()->seek(position);
}

void CDataInStream::seekFromEnd(int64_t offset) {
    seekable()->seekFromEnd(offset);
}

void CDataInStream::seekRelative(int64_t offset) {
    seekable()->seekRelative(offset);
}

} // namespace tessel
