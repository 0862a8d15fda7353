#include "tessel/CStringLineTokenizerEnum.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <algorithm>

namespace tessel {

CStringLineTokenizerEnum::CStringLineTokenizerEnum(const String& text) {
    String wide = toWChar(text);
    auto units = reinterpret_cast<const char16_t*>(wide->getData());
    int32_t length = wide->getByteLength() / 2;
    m_text.resize(size_t(length));
    const char16_t* kept = std::remove_copy(units, units + length, m_text.data(), u'\r');
    m_text.resize(size_t(kept - m_text.data()));
}

bool CStringLineTokenizerEnum::hasMoreElements() const {
    return m_position < m_text.size();
}

String CStringLineTokenizerEnum::next() {
    if (m_position >= m_text.size())
        return String(u"");
    size_t end = m_text.find(u'\n', m_position);
    if (end == std::u16string::npos)
        end = m_text.size();
    String line = fromWChar(m_text.data() + m_position, int32_t(end - m_position));
    m_position = end < m_text.size() ? end + 1 : end;
    return line;
}

int32_t CStringLineTokenizerEnum::countTokens() const {
    int32_t count = 0;
    for (size_t position = 0; position < m_text.size(); ++count) {
        size_t end = m_text.find(u'\n', position);
        position = end == std::u16string::npos ? m_text.size() : end + 1;
    }
    return count;
}

void CStringLineTokenizerEnum::reset() {
    m_position = 0;
}

} // namespace tessel
