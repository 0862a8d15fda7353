#include "tessel/CMultipartInStream.h"

#include "tessel/CException.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"
#include "tessel/streamChecks.h"

#include <algorithm>

namespace tessel {

namespace {

[[noreturn]] void throwShort(const char16_t* message) {
    throw CException(String(message), String(u""));
}

} // namespace

CMultipartInStream::CPart::CPart(IInStream* stream, int64_t start, int64_t length)
    : m_stream(stream), m_start(start), m_length(length) {}

void CMultipartInStream::CPart::makeCurrent(int64_t offset) {
    const int64_t wanted = m_start + offset;
    const int64_t position = m_stream->getPosition();
    if (position == wanted)
        return;
    if (ISeekableInStream* seekable = queryCast<ISeekableInStream>(m_stream.get())) {
        seekable->seek(wanted);
        return;
    }
    if (position > wanted)
        throwShort(u"Error make part current. Can't skip back");
    // Skips are 32-bit; windows may lie far beyond that.
    for (int64_t left = wanted - position; left > 0;) {
        const int32_t step = int32_t(std::min<int64_t>(left, INT32_MAX));
        m_stream->skipExactly(step);
        left -= step;
    }
}

int32_t CMultipartInStream::CPart::remaining(int32_t count) {
    const int64_t left = m_start + m_length - m_stream->getPosition();
    return left <= 0 ? 0 : int32_t(std::min<int64_t>(count, left));
}

int32_t CMultipartInStream::CPart::read(void* buffer, int32_t count) {
    const int32_t wanted = remaining(count);
    return wanted > 0 ? m_stream->read(buffer, wanted) : 0;
}

int32_t CMultipartInStream::CPart::skip(int32_t count) {
    const int32_t wanted = remaining(count);
    return wanted > 0 ? m_stream->skip(wanted) : 0;
}

bool CMultipartInStream::CPart::isEnd() {
    return m_stream->getPosition() >= m_start + m_length || m_stream->isEnd();
}

int64_t CMultipartInStream::CPart::getOffset() {
    return m_stream->getPosition() - m_start;
}

CMultipartInStream::CMultipartInStream() = default;

CMultipartInStream::~CMultipartInStream() = default;

int32_t CMultipartInStream::getPartCount() const {
    return int32_t(m_parts.size());
}

P<CMultipartInStream::CPart> CMultipartInStream::getPart(int32_t index) const {
    if (index < 0 || index >= getPartCount())
        throwStreamArgError(u"index", index, u"CMultipartInStream::getPart", const_cast<CMultipartInStream*>(this));
    return m_parts[size_t(index)];
}

void CMultipartInStream::addPart(IInStream* stream, int64_t start, int64_t length) {
    if (!stream)
        throw CInvalidArgError(u"no stream", u"CMultipartInStream::addPart", this);
    if (start < 0 || start > INT64_MAX - std::max<int64_t>(length, 0))
        throwStreamArgError(u"start", start, u"CMultipartInStream::addPart", this);
    if (length < 0 || length > INT64_MAX - getSize())
        throwStreamArgError(u"length", length, u"CMultipartInStream::addPart", this);
    m_parts.push_back(make<CPart>(stream, start, length));
}

void CMultipartInStream::addPart(IInStream* stream) {
    if (!stream)
        throw CInvalidArgError(u"no stream", u"CMultipartInStream::addPart", this);
    addPart(stream, 0, stream->getSize());
}

void CMultipartInStream::ensureCurrent() {
    if (m_current < 0 && !m_parts.empty())
        makeCurrent(0, 0);
}

void CMultipartInStream::makeCurrent(int32_t index, int64_t offset) {
    m_parts[size_t(index)]->makeCurrent(offset);
    m_current = index;
}

int64_t CMultipartInStream::getPosition() {
    if (m_parts.empty())
        return 0;
    ensureCurrent();
    int64_t position = 0;
    for (int32_t i = 0; i < m_current; ++i)
        position += m_parts[size_t(i)]->getLength();
    return position + m_parts[size_t(m_current)]->getOffset();
}

int64_t CMultipartInStream::getSize() {
    int64_t size = 0;
    for (const P<CPart>& part : m_parts)
        size += part->getLength();
    return size;
}

bool CMultipartInStream::isClosed() {
    return false;
}

void CMultipartInStream::close() {}

P<IURI> CMultipartInStream::getURI() {
    return nullptr;
}

int32_t CMultipartInStream::transfer(uint8_t* buffer, int32_t count, bool exact, const char16_t* method) {
    checkStreamCount(count, method, this);
    ensureCurrent();
    int32_t total = 0;
    while (count > 0 && !isEnd()) {
        CPart* part = m_parts[size_t(m_current)];
        const int32_t done = buffer ? part->read(buffer + total, count) : part->skip(count);
        total += done;
        count -= done;
        if (count > 0 && !isEnd()) {
            // The last part's stream gave nothing although it claims more: stop, not spin.
            if (m_current + 1 >= getPartCount())
                break;
            makeCurrent(m_current + 1, 0);
        }
    }
    if (exact && count > 0)
        throwShort(buffer ? u"Not enough data to read" : u"Not enough data to skip");
    return total;
}

void CMultipartInStream::readExactly(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CMultipartInStream::readExactly", this);
    transfer(static_cast<uint8_t*>(buffer), count, true, u"CMultipartInStream::readExactly");
}

int32_t CMultipartInStream::read(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CMultipartInStream::read", this);
    return transfer(static_cast<uint8_t*>(buffer), count, false, u"CMultipartInStream::read");
}

int32_t CMultipartInStream::readSome(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CMultipartInStream::readSome", this);
    return transfer(static_cast<uint8_t*>(buffer), count, false, u"CMultipartInStream::readSome");
}

void CMultipartInStream::skipExactly(int32_t count) {
    transfer(nullptr, count, true, u"CMultipartInStream::skipExactly");
}

int32_t CMultipartInStream::skip(int32_t count) {
    return transfer(nullptr, count, false, u"CMultipartInStream::skip");
}

int32_t CMultipartInStream::skipSome(int32_t count) {
    return transfer(nullptr, count, false, u"CMultipartInStream::skipSome");
}

bool CMultipartInStream::isEnd() {
    if (m_parts.empty())
        return true;
    ensureCurrent();
    return m_current == getPartCount() - 1 && m_parts.back()->isEnd();
}

P<IStreamMarker> CMultipartInStream::createMarker() {
    return make<CMarker>(getPosition());
}

void CMultipartInStream::resetToMarker(IStreamMarker* marker) {
    if (!marker)
        throw CInvalidArgError(u"no marker", u"CMultipartInStream::resetToMarker", this);
    seek(checkedCast<CMarker>(marker)->getPosition());
}

void CMultipartInStream::seek(int64_t position) {
    if (m_parts.empty())
        return;
    if (position < 0)
        throwStreamArgError(u"position", position, u"CMultipartInStream::seek", this);
    if (position > getSize())
        return;
    const int32_t last = getPartCount() - 1;
    for (int32_t i = 0;; ++i) {
        const int64_t length = m_parts[size_t(i)]->getLength();
        if (position < length || i == last) {
            makeCurrent(i, position);
            return;
        }
        position -= length;
    }
}

void CMultipartInStream::seekFromEnd(int64_t offset) {
    const int64_t size = getSize();
    if ((offset > 0 && size > INT64_MAX - offset) || (offset < 0 && size < INT64_MIN - offset))
        throwStreamArgError(u"offset", offset, u"CMultipartInStream::seekFromEnd", this);
    seek(size + offset);
}

void CMultipartInStream::seekRelative(int64_t offset) {
    const int64_t position = getPosition();
    if ((offset > 0 && position > INT64_MAX - offset) || (offset < 0 && position < INT64_MIN - offset))
        throwStreamArgError(u"offset", offset, u"CMultipartInStream::seekRelative", this);
    seek(position + offset);
}

} // namespace tessel
