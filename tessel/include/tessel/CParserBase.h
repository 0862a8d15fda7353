#pragma once

#include "tessel/CObject.h"
#include "tessel/CPeekableInStream.h"
#include "tessel/P.h"

namespace tessel {

// Base of the text parsers: character helpers over a peekable stream of UTF-16 code units
// (two bytes each, little-endian). Subclasses set the input.
class CParserBase : public CObject {
public:
    CParserBase();
    ~CParserBase() override;

    // The next character, left in the stream; CParseError at the end.
    char16_t readChar();
    void skipChars(int32_t count);
    // Skips tab, line feed, carriage return and space; CParseError when the input then ends.
    void skipWhitespace();
    // Consumes one character; CParseError at the end or when it is another one.
    void expectChar(char16_t expected);
    // As expectChar, accepting the upper-case or lower-case form of the character.
    void expectCharNoCase(char16_t expected);
    bool hasMore();
    bool isDigitNext();
    bool isZeroNext();
    bool isNonZeroDigitNext();
    // 0 to 9 for a decimal digit; otherwise -1, or CParseError when `raise` is set.
    static int digitValue(char16_t c, bool raise);

protected:
    // CInvalidObjectStateError while no input was set.
    CPeekableInStream* input();

    P<CPeekableInStream> m_input;
};

} // namespace tessel
