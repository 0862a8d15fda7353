#include "tessel/CJsonParser.h"

#include "tessel/CException.h"
#include "tessel/CStreamError.h"
#include "tessel/CStringFormat.h"
#include "tessel/CStringInStream.h"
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

P<IVariant> CJsonParser::parse(const String& text) {
    if (text->getLength() == 0)
        return nullptr;
    String wide = toWChar(text);
    std::u16string units(size_t(wide->getByteLength()) / 2, u'\0');
    std::memcpy(units.data(), wide->getData(), units.size() * 2);
    m_input = make<CPeekableInStream>(make<CStringInStream>(units.c_str()));
    m_depth = 0;
    while (hasMore()) {
        char16_t c = readChar();
        if (c == u'{' || c == u'[')
            break;
        skipChars(1);
    }
    return readChar() == u'{' ? parseObject() : parseArray();
}

P<IVariant> CJsonParser::parse(const IURI& uri) {
    P<CTextFileReader> reader = make<CTextFileReader>(uri, int32_t(eTextUTF8));
    return parse(reader->getText());
}

P<IVariant> CJsonParser::parseValue() {
    skipWhitespace();
    switch (readChar()) {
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
    skipWhitespace();
    expectChar(u'{');
    P<CVariantMap> map = make<CVariantMap>();
    skipWhitespace();
    if (readChar() == u'}') {
        skipChars(1);
        return map;
    }
    for (;;) {
        skipWhitespace();
        P<IVariant> key = parseString();
        skipWhitespace();
        expectChar(u':');
        skipWhitespace();
        P<IVariant> value = parseValue();
        map->set(key->asString(), value);
        skipWhitespace();
        if (readChar() != u',')
            break;
        skipChars(1);
    }
    skipWhitespace();
    expectChar(u'}');
    return map;
}

P<IVariant> CJsonParser::parseArray() {
    DepthGuard depth(m_depth);
    skipWhitespace();
    expectChar(u'[');
    skipWhitespace();
    P<CVariantArray> array = make<CVariantArray>();
    if (readChar() == u']') {
        skipChars(1);
        return array;
    }
    array->add(parseValue());
    skipWhitespace();
    while (readChar() == u',') {
        skipChars(1);
        array->add(parseValue());
        skipWhitespace();
    }
    expectChar(u']');
    return array;
}

P<IVariant> CJsonParser::parseString() {
    skipWhitespace();
    expectChar(u'"');
    if (readChar() == u'"') {
        skipChars(1);
        return make<CVariantString>(String(u""));
    }
    std::u16string text;
    bool escaped = false;
    while (hasMore()) {
        uint8_t bytes[8];
        m_input->readExactly(bytes, 2);
        char16_t c = char16_t(bytes[0] | bytes[1] << 8);
        if (!escaped) {
            if (c == u'\\') {
                escaped = true;
                continue;
            }
            text += c;
        } else {
            escaped = false;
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
                if (m_input->read(bytes, 8) < 8)
                    throw CJsonParserError(u"stream size to small for reading unicode char");
                unsigned unit = 0;
                for (int i = 0; i < 4; ++i) {
                    int digit = hexValue(char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
                    if (digit < 0)
                        throw CJsonParserError(u"could not parse unicode escaped string");
                    unit = unit << 4 | unsigned(digit);
                }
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
        if (readChar() == u'"') {
            skipChars(1);
            return make<CVariantString>(fromWChar(text.data(), int32_t(text.size())));
        }
    }
    throw CJsonParserError(u"unexspected end of stream");
}

P<IVariant> CJsonParser::parseNumber() {
    bool negative = false;
    if (readChar() == u'-') {
        skipChars(1);
        negative = true;
    }
    std::string intDigits;
    if (isZeroNext()) {
        skipChars(1);
        intDigits = "0";
    } else if (isNonZeroDigitNext()) {
        while (isDigitNext()) {
            intDigits += char(readChar());
            skipChars(1);
        }
    }
    bool isDouble = false;
    std::string fraction;
    if (readChar() == u'.') {
        skipChars(1);
        isDouble = true;
        while (isDigitNext()) {
            fraction += char(readChar());
            skipChars(1);
        }
    }
    bool expNegative = false;
    std::string expDigits;
    char16_t c = readChar();
    if (c == u'e' || c == u'E') {
        skipChars(1);
        isDouble = true;
        if (readChar() == u'-') {
            skipChars(1);
            expNegative = true;
        }
        if (readChar() == u'+')
            skipChars(1);
        while (isDigitNext()) {
            expDigits += char(readChar());
            skipChars(1);
        }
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
    readChar();
    uint8_t bytes[8];
    m_input->readExactly(bytes, 8);
    char16_t word[4];
    for (int i = 0; i < 4; ++i)
        word[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    if (std::u16string_view(word, 4) == u"true")
        return make<CVariantBoolean>(true);
    if (std::u16string_view(word, 4) == u"fals" && readChar() == u'e') {
        skipChars(1);
        return make<CVariantBoolean>(false);
    }
    throw CJsonParserError(u"could not parse boolean value");
}

P<IVariant> CJsonParser::parseNull() {
    try {
        expectCharNoCase(u'n');
        expectCharNoCase(u'u');
        expectCharNoCase(u'l');
        expectCharNoCase(u'l');
    } catch (const CParseError& error) {
        throw CJsonParserError(error.getMessage());
    }
    return make<CVariantNull>();
}

} // namespace tessel
