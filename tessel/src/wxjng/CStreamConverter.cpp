#include "wxjng/CStreamConverter.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"

#include <algorithm>

namespace wxjng {

using namespace tessel;

namespace {

constexpr int32_t kSkipBufferSize = 4096;

void checkCount(int32_t count, const char16_t* method) {
    if (count < 0)
        throw CInvalidArgError(u"count", method);
}

} // namespace

int64_t CStreamConverter::getPosition() {
    return int64_t(m_stream.TellI());
}

int64_t CStreamConverter::getSize() {
    return int64_t(m_stream.GetSize());
}

bool CStreamConverter::isClosed() {
    return !m_stream.CanRead();
}

P<IURI> CStreamConverter::getURI() {
    return make<CURI>(String(u"file:///c:/dummy/dummy.jng"));
}

void CStreamConverter::readExactly(void* buffer, int32_t count) {
    if (read(buffer, count) != count)
        throw CEndOfStreamError(getURI().get());
}

int32_t CStreamConverter::read(void* buffer, int32_t count) {
    checkCount(count, u"CStreamConverter::read");
    if (count == 0)
        return 0;
    m_stream.Read(buffer, size_t(count));
    return int32_t(m_stream.LastRead());
}

int32_t CStreamConverter::readSome(void* buffer, int32_t count) {
    return read(buffer, count);
}

void CStreamConverter::skipExactly(int32_t count) {
    if (skip(count) != count)
        throw CEndOfStreamError(getURI().get());
}

int32_t CStreamConverter::skip(int32_t count) {
    checkCount(count, u"CStreamConverter::skip");
    if (count == 0)
        return 0;
    if (m_stream.IsSeekable()) {
        const wxFileOffset start = m_stream.TellI();
        const wxFileOffset size = wxFileOffset(m_stream.GetSize());
        if (start != wxInvalidOffset && size > 0) {
            const int32_t step = int32_t(std::min<wxFileOffset>(count, std::max<wxFileOffset>(0, size - start)));
            if (m_stream.SeekI(step, wxFromCurrent) != wxInvalidOffset)
                return step;
        }
    }
    char scratch[kSkipBufferSize];
    int32_t skipped = 0;
    while (skipped < count) {
        const int32_t got = read(scratch, std::min(kSkipBufferSize, count - skipped));
        if (got <= 0)
            break;
        skipped += got;
    }
    return skipped;
}

int32_t CStreamConverter::skipSome(int32_t count) {
    return skip(count);
}

bool CStreamConverter::isEnd() {
    return m_stream.Eof();
}

} // namespace wxjng
