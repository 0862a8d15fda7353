#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/numberText.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace tessel {

namespace {

[[noreturn]] void throwParseError() {
    throw CParseError(u"Error parsing floating point value.");
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Infinity or zero, with the sign, for a lexeme from_chars found out of range.
double outOfRange(bool negative, const std::string& intDigits, const std::string& fraction, bool expNegative,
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

double parseDouble(const String& text) {
    const int32_t length = text->getLength();
    IString::Position pos = IString::START;
    int32_t count = 0;
    auto peek = [&]() -> char32_t { return count < length ? text->charAt(pos) : 0; };
    auto take = [&]() -> char32_t {
        ++count;
        return text->next(pos);
    };

    bool negative = false;
    if (peek() == U'-' || peek() == U'+')
        negative = take() == U'-';
    std::string intDigits, fraction, expDigits;
    while (isDigit(peek()))
        intDigits += char(take());
    if (peek() == U'.') {
        take();
        while (isDigit(peek()))
            fraction += char(take());
    }
    if (intDigits.empty() && fraction.empty())
        throwParseError();
    bool exponentApplies = false;
    bool expNegative = false;
    char32_t letter = peek();
    if (letter == U'e' || letter == U'E' || letter == U'd' || letter == U'D') {
        take();
        // Only "e" and "E" make an exponent of the value; "d" and "D" are counted and ignored.
        exponentApplies = letter == U'e' || letter == U'E';
        if (peek() == U'-' || peek() == U'+')
            expNegative = take() == U'-';
        while (isDigit(peek()))
            expDigits += char(take());
    }
    if (count != length)
        throwParseError();

    std::string lexeme = negative ? "-" : "";
    lexeme += intDigits.empty() ? "0" : intDigits;
    if (!fraction.empty())
        lexeme += "." + fraction;
    if (exponentApplies && !expDigits.empty())
        lexeme += (expNegative ? "e-" : "e") + expDigits;
    else
        expDigits.clear();
    double value = 0;
    auto [end, error] = std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), value);
    if (error == std::errc::result_out_of_range)
        return outOfRange(negative, intDigits, fraction, expNegative, expDigits);
    if (error != std::errc() || end != lexeme.data() + lexeme.size())
        throwParseError();
    return value;
}

double parseDoubleOr(const String& text, double defaultValue) {
    try {
        return parseDouble(text);
    } catch (const CException&) {
        return defaultValue;
    }
}

} // namespace tessel
