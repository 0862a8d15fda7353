#include "tessel/CStringLineTokenizerEnum.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

namespace tessel {

CStringLineTokenizerEnum::CStringLineTokenizerEnum(const String& text) {
    String wide = toWChar(text);
    auto units = reinterpret_cast<const char16_t*>(wide->getData());
    int32_t length = wide->getByteLength() / 2;
    m_text.reserve(size_t(length));
    for (int32_t i = 0; i < length; ++i) {
        if (units[i] != u'\r')
            m_text.push_back(units[i]);
    }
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
