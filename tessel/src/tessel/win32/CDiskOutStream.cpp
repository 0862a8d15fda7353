#include "tessel/win32/CDiskOutStream.h"

#include "tessel/IURI.h"

namespace tessel::win32 {

CDiskOutStream::CDiskOutStream(const IURI& uri, int32_t shareMode, int32_t openMode, bool deleteOnClose)
    : m_stream(make<CDiskIOStream>(uri, shareMode, openMode, eAccessWrite, deleteOnClose)) {}

int64_t CDiskOutStream::getPosition() {
    return m_stream->getPosition();
}

int64_t CDiskOutStream::getSize() {
    return m_stream->getSize();
}

bool CDiskOutStream::isClosed() {
    return m_stream->isClosed();
}

void CDiskOutStream::close() {
    m_stream->close();
}

P<IURI> CDiskOutStream::getURI() {
    return m_stream->getURI();
}

void CDiskOutStream::write(const void* buffer, int32_t count) {
    m_stream->write(buffer, count);
}

int32_t CDiskOutStream::writeSome(const void* buffer, int32_t count) {
    return m_stream->writeSome(buffer, count);
}

void CDiskOutStream::flush() {
    m_stream->flush();
}

P<IStreamMarker> CDiskOutStream::createMarker() {
    return m_stream->createMarker();
}

void CDiskOutStream::resetToMarker(IStreamMarker* marker) {
    m_stream->resetToMarker(marker);
}

void CDiskOutStream::seek(int64_t position) {
    m_stream->seek(position);
}

void CDiskOutStream::seekFromEnd(int64_t offset) {
    m_stream->seekFromEnd(offset);
}

void CDiskOutStream::seekRelative(int64_t offset) {
    m_stream->seekRelative(offset);
}

} // namespace tessel::win32
