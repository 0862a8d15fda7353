#include "tessel/CStringLineTokenizerEnum.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace tessel {

CStringLineTokenizerEnum::CStringLineTokenizerEnum(const String& text) {
    m_source = toWChar(text);
    const uint8_t* data = m_source->getData();
    const size_t length = size_t(m_source->getByteLength() / 2);
    const auto* units = reinterpret_cast<const char16_t*>(data);
    if (reinterpret_cast<uintptr_t>(data) % alignof(char16_t) == 0 &&
        std::u16string_view(units, length).find(u'\r') == std::u16string_view::npos) {
        m_text = std::u16string_view(units, length);
        return;
    }
    std::u16string all(length, u'\0');
    std::memcpy(all.data(), data, length * 2);
    m_stripped.reserve(length);
    std::remove_copy(all.begin(), all.end(), std::back_inserter(m_stripped), u'\r');
    m_text = m_stripped;
    m_source = String();
}

bool CStringLineTokenizerEnum::hasMoreElements() const {
    return m_position < m_text.size();
}

String CStringLineTokenizerEnum::next() {
    if (m_position >= m_text.size())
        return String(u"");
    size_t end = m_text.find(u'\n', m_position);
    if (end == std::u16string_view::npos)
        end = m_text.size();
    String line = fromWChar(m_text.data() + m_position, int32_t(end - m_position));
    m_position = end < m_text.size() ? end + 1 : end;
    return line;
}

int32_t CStringLineTokenizerEnum::countTokens() const {
    int32_t count = 0;
    for (size_t position = 0; position < m_text.size(); ++count) {
        size_t end = m_text.find(u'\n', position);
        position = end == std::u16string_view::npos ? m_text.size() : end + 1;
    }
    return count;
}

void CStringLineTokenizerEnum::reset() {
    m_position = 0;
}

} // namespace tessel
