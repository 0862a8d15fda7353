#include "tessel/CException.h"
#include "tessel/CString.h"
#include "tessel/CStringCharReader.h"

namespace tessel {

IString::Position CString::resolve(const Position& pos, const char* method) {
    if (pos.index == -1 && pos.offset == -1)
        return {m_length, m_byteLength};
    if (pos.index < 0 || pos.index > m_length || pos.offset < 0 || pos.offset > m_byteLength)
        throw CInvalidArgError(String("position outside the string"), String(method), this);
    return pos;
}

IString::Position CString::position(int32_t index) {
    if (index == -1)
        return END;
    if (index < 0 || index > m_length)
        throw CInvalidArgError(String("index outside the string"), String("CString::position"), this);
    if (index == 0)
        return START;
    if (index == m_length)
        return {m_length, m_byteLength};
    return {index, m_encoding->getCharOffset(m_data, m_byteLength, index)};
}

IString::Position CString::advance(const Position& pos, int32_t count) {
    const Position from = resolve(pos, "CString::advance");
    if (count == 0)
        return from;
    const int64_t target = int64_t(from.index) + count;
    if (target < 0 || target > m_length)
        throw CInvalidArgError(String("count leads outside the string"), String("CString::advance"), this);
    if (count < 0 || target == m_length)
        return position(static_cast<int32_t>(target));
    const int32_t offset = m_encoding->getCharOffset(m_data + from.offset, m_byteLength - from.offset, count);
    if (offset < 0)
        throw CInvalidArgError(String("count leads outside the string"), String("CString::advance"), this);
    return {static_cast<int32_t>(target), from.offset + offset};
}

bool CString::canReverse() {
    return m_encoding->canDecodeBackward();
}

char32_t CString::next(Position& pos) {
    if (pos.index < 0 || pos.index >= m_length)
        return 0;
    const Position at = resolve(pos, "CString::next");
    char32_t codePoint;
    const int32_t behind = m_encoding->decode(codePoint, m_data, m_byteLength, at.offset);
    if (behind < 0)
        return 0;
    pos = {at.index + 1, behind};
    return codePoint;
}

char32_t CString::previous(Position& pos) {
    const Position at = resolve(pos, "CString::previous");
    if (at.index == 0)
        return 0;
    if (!m_encoding->canDecodeBackward())
        throw CMethodNotImplementedError(String(), this);
    char32_t codePoint;
    const int32_t start = m_encoding->decodeBackward(codePoint, m_data, m_byteLength, at.offset);
    if (start < 0) {
        pos = START;
        return 0;
    }
    pos = {at.index - 1, start};
    return codePoint;
}

char32_t CString::charAt(int32_t index) {
    if (index < 0 || index >= m_length)
        throw CInvalidArgError(String("index outside the string"), String("CString::charAt"), this);
    return charAt(position(index));
}

char32_t CString::charAt(const Position& pos) {
    const Position at = resolve(pos, "CString::charAt");
    if (at.index >= m_length)
        throw CInvalidArgError(String("position at the end of the string"), String("CString::charAt"), this);
    char32_t codePoint;
    return m_encoding->decode(codePoint, m_data, m_byteLength, at.offset) < 0 ? 0 : codePoint;
}

char32_t CString::safeCharAt(int32_t index) {
    if (index < 0 || index >= m_length)
        return 0;
    return charAt(position(index));
}

char32_t CString::safeCharAt(const Position& pos) {
    if (pos.index < 0 || pos.index >= m_length || pos.offset < 0 || pos.offset >= m_byteLength)
        return 0;
    return charAt(pos);
}

} // namespace tessel
