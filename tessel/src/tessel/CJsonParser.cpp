#include "tessel/CJsonParser.h"

#include "tessel/CCharacterTables.h"
#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/CStreamError.h"
#include "tessel/CStringFormat.h"
#include "tessel/CTextFileReader.h"
#include "tessel/CVariant.h"
#include "tessel/CVariantArray.h"
#include "tessel/CVariantMap.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace tessel {

namespace {

// Keeps the nesting count right however a container's parse ends.
class DepthGuard {
public:
    explicit DepthGuard(int32_t& depth) : m_depth(depth) {
        if (++m_depth > CJsonParser::kMaxDepth) {
            --m_depth;
            throw CJsonParserError(u"nesting too deep");
        }
    }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int32_t& m_depth;
};

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// The value of a decimal lexeme that from_chars found out of range: infinity when its
// magnitude is large, zero when it is tiny, with the lexeme's sign.
double outOfRangeValue(bool negative, const std::string& intDigits, const std::string& fraction, bool expNegative,
                       const std::string& expDigits) {
    int64_t exponent = 0;
    for (char digit : expDigits) {
        exponent = exponent * 10 + (digit - '0');
        if (exponent > 1000000000)
            break;
    }
    if (expNegative)
        exponent = -exponent;
    size_t leading = intDigits.find_first_not_of('0');
    int64_t magnitude;
    if (leading != std::string::npos) {
        magnitude = int64_t(intDigits.size() - leading) + exponent;
    } else {
        size_t zeros = fraction.find_first_not_of('0');
        magnitude = -int64_t(zeros == std::string::npos ? fraction.size() : zeros) + exponent;
    }
    double value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

} // namespace

CJsonParser::CJsonParser() = default;

CJsonParser::~CJsonParser() = default;

char16_t CJsonParser::peekUnit() {
    if (m_pos >= m_length)
        throw CParseError(u"unexpected end of stream");
    return m_text[m_pos];
}

void CJsonParser::skipBlanks() {
    while (m_pos < m_length) {
        const char16_t c = m_text[m_pos];
        if (c != u'\t' && c != u'\n' && c != u'\r' && c != u' ')
            return;
        ++m_pos;
    }
    throw CParseError(u"end of stream found while advancing ignored chars");
}

void CJsonParser::expectUnit(char16_t expected) {
    if (m_pos >= m_length)
        throw CParseError(u"unexspected end of stream");
    const char16_t found = m_text[m_pos++];
    if (found != expected) {
        CStringFormat format(u"Expected char '%s' not found at postion %d - found '%s'");
        format.pushString(fromWChar(&expected, 1)).pushInt64(int64_t(m_pos) * 2).pushString(fromWChar(&found, 1));
        throw CParseError(format.getString());
    }
}

void CJsonParser::expectUnitNoCase(char16_t expected) {
    const CCharacterTables& tables = CCharacterTables::get();
    const char16_t upper = char16_t(tables.toUpper(expected));
    const char16_t lower = char16_t(tables.toLower(expected));
    const char16_t next = peekUnit();
    if (next == upper)
        expectUnit(upper);
    else if (next == lower)
        expectUnit(lower);
    else
        expectUnit(expected);
}

P<IVariant> CJsonParser::parse(const String& text) {
    if (text->getLength() == 0)
        return nullptr;
    const String wide = toWChar(text);
    const int32_t units = wide->getByteLength() / 2;
    // A slice of another text may sit at an odd address.
    std::u16string aligned;
    if (reinterpret_cast<uintptr_t>(wide->getData()) % alignof(char16_t) != 0) {
        aligned.resize(size_t(units));
        std::memcpy(aligned.data(), wide->getData(), size_t(units) * 2);
        m_text = aligned.data();
    } else {
        m_text = reinterpret_cast<const char16_t*>(wide->getData());
    }
    // The text ends at its first zero unit, as a C string would.
    m_length = 0;
    while (m_length < units && m_text[m_length] != 0)
        ++m_length;
    m_pos = 0;
    m_depth = 0;
    struct Reset {
        CJsonParser& parser;
        ~Reset() {
            parser.m_text = nullptr;
            parser.m_length = parser.m_pos = 0;
        }
    } reset{*this};
    while (m_pos < m_length && m_text[m_pos] != u'{' && m_text[m_pos] != u'[')
        ++m_pos;
    return peekUnit() == u'{' ? parseObject() : parseArray();
}

P<IVariant> CJsonParser::parse(const IURI& uri) {
    P<CTextFileReader> reader = make<CTextFileReader>(uri, int32_t(eTextUTF8));
    return parse(reader->getText());
}

P<IVariant> CJsonParser::parseValue() {
    skipBlanks();
    switch (peekUnit()) {
    case u'"':
        return parseString();
    case u'-':
    case u'0':
    case u'1':
    case u'2':
    case u'3':
    case u'4':
    case u'5':
    case u'6':
    case u'7':
    case u'8':
    case u'9':
        return parseNumber();
    case u't':
    case u'f':
    case u'T':
    case u'F':
        return parseBoolean();
    case u'n':
    case u'N':
        return parseNull();
    case u'[':
        return parseArray();
    case u'{':
        return parseObject();
    default:
        throw CJsonParserError(u"unknown object for parse value");
    }
}

P<IVariant> CJsonParser::parseObject() {
    DepthGuard depth(m_depth);
    skipBlanks();
    expectUnit(u'{');
    P<CVariantMap> map = make<CVariantMap>();
    skipBlanks();
    if (peekUnit() == u'}') {
        ++m_pos;
        return map;
    }
    for (;;) {
        skipBlanks();
        P<IVariant> key = parseString();
        skipBlanks();
        expectUnit(u':');
        skipBlanks();
        P<IVariant> value = parseValue();
        map->set(key->asString(), value);
        skipBlanks();
        if (peekUnit() != u',')
            break;
        ++m_pos;
    }
    skipBlanks();
    expectUnit(u'}');
    return map;
}

P<IVariant> CJsonParser::parseArray() {
    DepthGuard depth(m_depth);
    skipBlanks();
    expectUnit(u'[');
    skipBlanks();
    P<CVariantArray> array = make<CVariantArray>();
    if (peekUnit() == u']') {
        ++m_pos;
        return array;
    }
    array->add(parseValue());
    skipBlanks();
    while (peekUnit() == u',') {
        ++m_pos;
        array->add(parseValue());
        skipBlanks();
    }
    expectUnit(u']');
    return array;
}

P<IVariant> CJsonParser::parseString() {
    skipBlanks();
    expectUnit(u'"');
    if (peekUnit() == u'"') {
        ++m_pos;
        return make<CVariantString>(String(u""));
    }
    // Most strings have no escapes: they are taken from the text as they stand.
    int32_t plainEnd = m_pos;
    while (plainEnd < m_length && m_text[plainEnd] != u'"' && m_text[plainEnd] != u'\\')
        ++plainEnd;
    if (plainEnd < m_length && m_text[plainEnd] == u'"') {
        const int32_t start = m_pos;
        m_pos = plainEnd + 1;
        return make<CVariantString>(fromWChar(m_text + start, plainEnd - start));
    }
    std::u16string text;
    bool escaped = false;
    while (m_pos < m_length) {
        if (!escaped) {
            const char16_t first = m_text[m_pos];
            if (first == u'\\') {
                ++m_pos;
                escaped = true;
                continue;
            }
            // A run of plain characters; a quote is only ever seen after one of them.
            int32_t end = m_pos + 1;
            while (end < m_length && m_text[end] != u'"' && m_text[end] != u'\\')
                ++end;
            text.append(m_text + m_pos, size_t(end - m_pos));
            m_pos = end;
        } else {
            escaped = false;
            const char16_t c = m_text[m_pos++];
            switch (c) {
            case u'"':
            case u'/':
            case u'\\':
                text += c;
                break;
            case u'b':
                text += u'\b';
                break;
            case u'f':
                text += u'\f';
                break;
            case u'n':
                text += u'\n';
                break;
            case u'r':
                text += u'\r';
                break;
            case u't':
                text += u'\t';
                break;
            case u'u':
            case u'U': {
                if (m_length - m_pos < 4) {
                    m_pos = m_length;
                    throw CJsonParserError(u"stream size to small for reading unicode char");
                }
                unsigned unit = 0;
                for (int i = 0; i < 4; ++i) {
                    int digit = hexValue(m_text[m_pos + i]);
                    if (digit < 0)
                        throw CJsonParserError(u"could not parse unicode escaped string");
                    unit = unit << 4 | unsigned(digit);
                }
                m_pos += 4;
                text += char16_t(unit);
                break;
            }
            default: {
                CStringFormat format(u"unknown char in excaped string: %s");
                format.pushString(fromWChar(&c, 1));
                throw CJsonParserError(format.getString());
            }
            }
        }
        if (peekUnit() == u'"') {
            ++m_pos;
            return make<CVariantString>(fromWChar(text.data(), int32_t(text.size())));
        }
    }
    throw CJsonParserError(u"unexspected end of stream");
}

P<IVariant> CJsonParser::parseNumber() {
    bool negative = false;
    if (peekUnit() == u'-') {
        ++m_pos;
        negative = true;
    }
    std::string intDigits;
    if (moreUnits() && m_text[m_pos] == u'0') {
        ++m_pos;
        intDigits = "0";
    } else if (digitNext()) {
        while (digitNext())
            intDigits += char(m_text[m_pos++]);
    }
    bool isDouble = false;
    std::string fraction;
    if (peekUnit() == u'.') {
        ++m_pos;
        isDouble = true;
        while (digitNext())
            fraction += char(m_text[m_pos++]);
    }
    bool expNegative = false;
    std::string expDigits;
    char16_t c = peekUnit();
    if (c == u'e' || c == u'E') {
        ++m_pos;
        isDouble = true;
        if (peekUnit() == u'-') {
            ++m_pos;
            expNegative = true;
        }
        if (peekUnit() == u'+')
            ++m_pos;
        while (digitNext())
            expDigits += char(m_text[m_pos++]);
    }

    std::string lexeme = negative ? "-" : "";
    lexeme += intDigits.empty() ? "0" : intDigits;
    if (!isDouble) {
        int64_t value = 0;
        auto [end, error] = std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), value);
        if (error == std::errc() && end == lexeme.data() + lexeme.size())
            return make<CVariantInt64>(value);
    }
    if (!fraction.empty())
        lexeme += "." + fraction;
    if (!expDigits.empty())
        lexeme += (expNegative ? "e-" : "e") + expDigits;
    double value = 0;
    auto [end, error] = std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), value);
    if (error == std::errc::result_out_of_range)
        value = outOfRangeValue(negative, intDigits, fraction, expNegative, expDigits);
    else if (error != std::errc() || end != lexeme.data() + lexeme.size())
        throw CJsonParserError(u"could not parse number value");
    return make<CVariantDouble>(value);
}

P<IVariant> CJsonParser::parseBoolean() {
    peekUnit();
    if (m_length - m_pos < 4) {
        m_pos = m_length;
        throw CEndOfStreamError();
    }
    const std::u16string_view word(m_text + m_pos, 4);
    m_pos += 4;
    if (word == u"true")
        return make<CVariantBoolean>(true);
    if (word == u"fals" && peekUnit() == u'e') {
        ++m_pos;
        return make<CVariantBoolean>(false);
    }
    throw CJsonParserError(u"could not parse boolean value");
}

P<IVariant> CJsonParser::parseNull() {
    try {
        expectUnitNoCase(u'n');
        expectUnitNoCase(u'u');
        expectUnitNoCase(u'l');
        expectUnitNoCase(u'l');
    } catch (const CParseError& error) {
        throw CJsonParserError(error.getMessage());
    }
    return make<CVariantNull>();
}

} // namespace tessel
