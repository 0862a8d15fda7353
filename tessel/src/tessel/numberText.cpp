#include "tessel/numberText.h"

#include "tessel/stringConv.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tessel {

namespace {

// The shortest round-trip digits of a finite, positive value and its decimal exponent:
// value = 0.d1d2d3... * 10^(exponent + 1), so "1.5" gives "15" and 0.
void shortestDigits(double value, std::string& digits, int& exponent) {
    char text[64];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string scientific(text, end.ptr);
    const size_t e = scientific.find('e');
    digits.clear();
    for (size_t i = 0; i < e; ++i) {
        if (scientific[i] != '.')
            digits += scientific[i];
    }
    exponent = std::stoi(scientific.substr(e + 1));
}

std::string layout(double value) {
    if (std::isnan(value))
        return "nan";
    std::string text = std::signbit(value) ? "-" : "";
    value = std::fabs(value);
    if (std::isinf(value))
        return text + "inf";
    if (value == 0)
        return text + "0";
    std::string digits;
    int exponent = 0;
    shortestDigits(value, digits, exponent);
    const int count = int(digits.size());
    if (exponent < -4 || exponent >= 16) {
        text += digits[0];
        if (count > 1)
            text += "." + digits.substr(1);
        text += exponent < 0 ? "e-" : "e+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10)
            text += '0';
        text += std::to_string(magnitude);
    } else if (exponent < 0) {
        text += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= count) {
        text += digits + std::string(size_t(exponent + 1 - count), '0');
    } else {
        text += digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
    }
    return text;
}

} // namespace

String doubleToString(double value) {
    const std::string text = layout(value);
    const std::u16string wide(text.begin(), text.end());
    return fromWChar(wide.data(), int32_t(wide.size()));
}

} // namespace tessel
