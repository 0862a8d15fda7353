#include "tessel/CStringTokenizerEnum.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

namespace tessel {

CStringTokenizerEnum::CStringTokenizerEnum(const String& text, char16_t separator)
    : m_text(text), m_separator(separator), m_wide(toTerminatedWChar(text)) {
    m_position = reinterpret_cast<const char16_t*>(m_wide->getData());
    m_end = m_position + m_wide->getByteLength() / 2;
}

bool CStringTokenizerEnum::hasMoreElements() const {
    return m_position != m_end;
}

const char16_t* CStringTokenizerEnum::tokenEnd(const char16_t* from) const {
    while (from != m_end && *from != m_separator)
        ++from;
    return from;
}

const char16_t* CStringTokenizerEnum::followingToken(const char16_t* from) const {
    const char16_t* end = tokenEnd(from);
    return end == m_end ? end : end + 1;
}

String CStringTokenizerEnum::next() {
    if (m_position == m_end)
        return String();
    const char16_t* start = m_position;
    const char16_t* end = tokenEnd(start);
    m_position = followingToken(start);
    if (end == start)
        return String();
    return fromWChar(start, static_cast<int32_t>(end - start));
}

int32_t CStringTokenizerEnum::countTokens() const {
    int32_t count = 0;
    for (const char16_t* p = m_position; p != m_end; p = followingToken(p))
        ++count;
    return count;
}

} // namespace tessel
