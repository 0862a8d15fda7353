#pragma once

#include "tessel/CParserBase.h"
#include "tessel/IVariant.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class IURI;

// Reads JSON text into a variant tree. The root must be an object or an array; text before
// it is skipped and text after it is not read. Numbers without "." or exponent are exact
// Int64 values (a Double when they do not fit), all others Doubles. Failures raise
// CParseError or CJsonParserError; a parser serves one parse after another.
class CJsonParser : public CParserBase {
public:
    // Containers nest at most this deep; one more raises CJsonParserError.
    static constexpr int32_t kMaxDepth = 256;

    CJsonParser();
    ~CJsonParser() override;

    // The root map or array; none for a text without characters.
    P<IVariant> parse(const String& text);
    // The text of a file; without a byte-order mark it is read as UTF-8.
    P<IVariant> parse(const IURI& uri);

private:
    P<IVariant> parseValue();
    P<IVariant> parseObject();
    P<IVariant> parseArray();
    P<IVariant> parseString();
    P<IVariant> parseNumber();
    P<IVariant> parseBoolean();
    P<IVariant> parseNull();
    void enterContainer();

    // The text walks as contiguous UTF-16 code units; these mirror the character helpers
    // of the base, whose errors they raise.
    char16_t peekUnit();
    void skipBlanks();
    void expectUnit(char16_t expected);
    void expectUnitNoCase(char16_t expected);
    bool moreUnits() const { return m_pos < m_length; }
    bool digitNext() const { return m_pos < m_length && m_text[m_pos] >= u'0' && m_text[m_pos] <= u'9'; }

    int32_t m_depth = 0;
    const char16_t* m_text = nullptr;
    int32_t m_length = 0;
    int32_t m_pos = 0;
};

} // namespace tessel
