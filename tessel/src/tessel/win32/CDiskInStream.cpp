#include "tessel/win32/CDiskInStream.h"

#include "tessel/IURI.h"

namespace tessel::win32 {

CDiskInStream::CDiskInStream(const IURI& uri, int32_t shareMode)
    : m_stream(make<CDiskIOStream>(uri, shareMode, eOpenExisting, eAccessRead, false)) {}

int64_t CDiskInStream::getPosition() {
    return m_stream->getPosition();
}

int64_t CDiskInStream::getSize() {
    return m_stream->getSize();
}

bool CDiskInStream::isClosed() {
    return m_stream->isClosed();
}

void CDiskInStream::close() {
    m_stream->close();
}

P<IURI> CDiskInStream::getURI() {
    return m_stream->getURI();
}

void CDiskInStream::readExactly(void* buffer, int32_t count) {
    m_stream->readExactly(buffer, count);
}

int32_t CDiskInStream::read(void* buffer, int32_t count) {
    return m_stream->read(buffer, count);
}

int32_t CDiskInStream::readSome(void* buffer, int32_t count) {
    return m_stream->readSome(buffer, count);
}

void CDiskInStream::skipExactly(int32_t count) {
    m_stream->skipExactly(count);
}

int32_t CDiskInStream::skip(int32_t count) {
    return m_stream->skip(count);
}

int32_t CDiskInStream::skipSome(int32_t count) {
    return m_stream->skipSome(count);
}

bool CDiskInStream::isEnd() {
    return m_stream->isEnd();
}

P<IStreamMarker> CDiskInStream::createMarker() {
    return m_stream->createMarker();
}

void CDiskInStream::resetToMarker(IStreamMarker* marker) {
    m_stream->resetToMarker(marker);
}

void CDiskInStream::seek(int64_t position) {
    m_stream->seek(position);
}

void CDiskInStream::seekFromEnd(int64_t offset) {
    m_stream->seekFromEnd(offset);
}

void CDiskInStream::seekRelative(int64_t offset) {
    m_stream->seekRelative(offset);
}

} // namespace tessel::win32
