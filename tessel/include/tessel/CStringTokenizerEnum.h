#pragma once

#include "tessel/CObject.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// Splits a text at a separator character, one token at a time. An empty token (two
// separators in a row, or a separator at the start) comes back as the null string; a
// separator at the end adds no token.
class CStringTokenizerEnum : public CObject {
public:
    CStringTokenizerEnum(const String& text, char16_t separator);

    bool hasMoreElements() const;
    // The next token as a new wide String, or the null string for an empty token and at
    // the end.
    String next();
    // How many further calls of next return before the end; the tokenizer stays put.
    int32_t countTokens() const;

private:
    // Where the token starting at `from` ends: at the next separator or the end.
    const char16_t* tokenEnd(const char16_t* from) const;
    // Where the token after the one starting at `from` starts.
    const char16_t* followingToken(const char16_t* from) const;

    String m_text;
    char16_t m_separator;
    String m_wide;
    const char16_t* m_end;
    const char16_t* m_position;
};

} // namespace tessel
