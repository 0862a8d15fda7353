#pragma once

#include "tessel/CObject.h"
#include "tessel/String.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tessel {

// Splits a text into lines. Carriage returns are dropped, lines end at line feeds, and a
// final line feed opens no further line.
class CStringLineTokenizerEnum : public CObject {
public:
    explicit CStringLineTokenizerEnum(const String& text);
    CStringLineTokenizerEnum(const CStringLineTokenizerEnum&) = delete;
    CStringLineTokenizerEnum& operator=(const CStringLineTokenizerEnum&) = delete;

    bool hasMoreElements() const;
    // The next line without its line feed; at the end, an empty String.
    String next();
    // The lines of the whole text, however far `next` has gone.
    int32_t countTokens() const;
    // Back to the first line.
    void reset();

private:
    // The units walked: the text's own when it has no carriage return, else a copy without them.
    std::u16string_view m_text;
    String m_source;
    std::u16string m_stripped;
    size_t m_position = 0;
};

} // namespace tessel
