#include "tessel/CStringCharReader.h"

#include "tessel/CLatin1CharEncoding.h"
#include "tessel/CUTF16CharEncoding.h"
#include "tessel/CUTF32CharEncoding.h"

#include <cstring>

namespace tessel {

namespace {

template <class Unit> int32_t unitsBeforeZero(const Unit* text) {
    int32_t count = 0;
    while (text[count] != 0)
        ++count;
    return count;
}

const uint8_t* bytesOf(const void* text) {
    static const uint8_t kNothing[4] = {0, 0, 0, 0};
    return text ? static_cast<const uint8_t*>(text) : kNothing;
}

} // namespace

CStringCharReader::CStringCharReader(IString* text, bool forward)
    : CStringCharReader(text, forward ? IString::START : IString::END, forward) {}

CStringCharReader::CStringCharReader(IString* text, const IString::Position& start, bool forward) {
    P<ICharEncoding> encoding = text->getEncoding();
    init(text->getData(), text->getByteLength(), encoding.get(), text->getLength(), forward);
    reset(start);
}

CStringCharReader::CStringCharReader(const char* text, int32_t length, bool forward) {
    if (!text)
        length = 0;
    else if (length < 0)
        length = static_cast<int32_t>(std::strlen(text));
    init(bytesOf(text), length, getLatin1CharEncoding().get(), length, forward);
    reset(forward ? IString::START : IString::END);
}

CStringCharReader::CStringCharReader(const char16_t* text, int32_t length, bool forward) {
    if (!text)
        length = 0;
    else if (length < 0)
        length = unitsBeforeZero(text);
    init(bytesOf(text), length * 2, getUTF16CharEncoding().get(), -1, forward);
    reset(forward ? IString::START : IString::END);
}

CStringCharReader::CStringCharReader(const char32_t* text, int32_t length, bool forward) {
    if (!text)
        length = 0;
    else if (length < 0)
        length = unitsBeforeZero(text);
    init(bytesOf(text), length * 4, getUTF32CharEncoding().get(), length, forward);
    reset(forward ? IString::START : IString::END);
}

CStringCharReader::CStringCharReader(char32_t character, bool forward) : m_single(character) {
    init(reinterpret_cast<const uint8_t*>(&m_single), 4, getUTF32CharEncoding().get(), 1, forward);
    reset(forward ? IString::START : IString::END);
}

void CStringCharReader::init(const uint8_t* data, int32_t byteLength, ICharEncoding* encoding, int32_t length,
                             bool forward) {
    m_data = data;
    m_byteLength = byteLength;
    m_encoding = encoding;
    m_length = length;
    m_forward = forward;
}

int32_t CStringCharReader::getLength() {
    if (m_length < 0)
        m_length = m_encoding->countChars(m_data, m_byteLength, 0);
    return m_length;
}

void CStringCharReader::reset(const IString::Position& start) {
    m_index = m_count = 0;
    if (start.index < 0)
        m_position = {getLength(), m_byteLength};
    else
        m_position = start;
    m_current = m_position;
    if (!m_forward)
        m_remaining = m_position.index;
    else if (m_length >= 0)
        m_remaining = m_length - m_position.index;
    else
        m_remaining = -1;
}

bool CStringCharReader::refill() {
    m_index = m_count = 0;
    if (m_remaining == 0)
        return false;
    int32_t maxCount = kBatch;
    if (m_remaining > 0 && m_remaining < maxCount)
        maxCount = m_remaining;
    int32_t offsets[kBatch];
    int32_t count = 0;
    if (m_forward) {
        const int32_t behind =
            m_encoding->decodeMany(m_codePoints, maxCount, count, m_data, m_byteLength, m_position.offset, offsets);
        for (int32_t i = 0; i < count; ++i)
            m_positions[i] = {m_position.index + i, offsets[i]};
        m_position = {m_position.index + count, behind};
    } else {
        const int32_t start = m_encoding->decodeManyBackward(m_codePoints, maxCount, count, m_data, m_byteLength,
                                                             m_position.offset, offsets);
        for (int32_t i = 0; i < count; ++i)
            m_positions[i] = {m_position.index - 1 - i, offsets[i]};
        m_position = {m_position.index - count, start};
    }
    if (m_remaining > 0)
        m_remaining -= count;
    if (count == 0)
        m_remaining = 0;
    m_count = count;
    return count > 0;
}

bool CStringCharReader::next(char32_t& codePoint, IString::Position* where) {
    if (m_index >= m_count && !refill())
        return false;
    codePoint = m_codePoints[m_index];
    if (where)
        *where = m_positions[m_index];
    if (!m_forward)
        m_current = m_positions[m_index];
    else if (m_index + 1 < m_count)
        m_current = m_positions[m_index + 1];
    else
        m_current = m_position;
    ++m_index;
    return true;
}

bool CStringCharReader::hasMore() {
    return m_index < m_count || refill();
}

IString::Position CStringCharReader::getPosition() {
    return m_current;
}

} // namespace tessel
