#include "tessel/stringConv.h"

#include "tessel/CException.h"
#include "tessel/CStringCharReader.h"
#include "tessel/CStringFormat.h"

#include <charconv>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <locale.h>

namespace tessel {

namespace {

[[noreturn]] void throwParseError() {
    throw CParseError(String("Error parsing integer."));
}

int digitValue(char32_t c) {
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'A' && c <= 'Z')
        return int(c - 'A') + 10;
    if (c >= 'a' && c <= 'z')
        return int(c - 'a') + 10;
    return -1;
}

// Reads digits from the reader on; `used` counts the digits taken.
template <class U> U parseDigits(CStringCharReader& reader, int base, int32_t& used) {
    constexpr U kMax = std::numeric_limits<U>::max();
    U value = 0;
    used = 0;
    char32_t c;
    while (reader.next(c)) {
        const int digit = digitValue(c);
        if (digit < 0 || digit >= base)
            break;
        const U ubase = U(base);
        if (value > (kMax - U(digit)) / ubase)
            throwParseError();
        value = value * ubase + U(digit);
        ++used;
    }
    if (used == 0)
        throwParseError();
    return value;
}

template <class U> U parseUnsigned(const String& text, int base, int32_t* count) {
    CStringCharReader reader(text.get());
    int32_t used = 0;
    const U value = parseDigits<U>(reader, base, used);
    if (count)
        *count = used;
    return value;
}

// Two's complement of the unsigned reading, so the whole unsigned range is accepted.
template <class S> S parseSigned(const String& text, int base, int32_t* count) {
    using U = std::make_unsigned_t<S>;
    CStringCharReader reader(text.get());
    char32_t first = 0;
    int32_t signLength = 0;
    if (reader.next(first) && (first == '-' || first == '+'))
        signLength = 1;
    else
        reader.reset(IString::START);
    int32_t used = 0;
    U value = parseDigits<U>(reader, base, used);
    if (first == '-' && signLength)
        value = U(0) - value;
    if (count)
        *count = used + signLength;
    return S(value);
}

template <class T> T requireWhole(const String& text, T value, int32_t count) {
    if (count != text->getLength())
        throwParseError();
    return value;
}

} // namespace

uint32_t parseUInt(const String& text, int base, int32_t* count) {
    return parseUnsigned<uint32_t>(text, base, count);
}

uint64_t parseUInt64(const String& text, int base, int32_t* count) {
    return parseUnsigned<uint64_t>(text, base, count);
}

int32_t parseIntPrefix(const String& text, int base, int32_t* count) {
    return parseSigned<int32_t>(text, base, count);
}

int64_t parseInt64Prefix(const String& text, int base, int32_t* count) {
    return parseSigned<int64_t>(text, base, count);
}

int32_t parseInt(const String& text, int base) {
    int32_t count = 0;
    const int32_t value = parseSigned<int32_t>(text, base, &count);
    return requireWhole(text, value, count);
}

int64_t parseInt64(const String& text, int base) {
    int32_t count = 0;
    const int64_t value = parseSigned<int64_t>(text, base, &count);
    return requireWhole(text, value, count);
}

uint32_t parseUIntWhole(const String& text, int base) {
    int32_t count = 0;
    const uint32_t value = parseUnsigned<uint32_t>(text, base, &count);
    return requireWhole(text, value, count);
}

uint64_t parseUInt64Whole(const String& text, int base) {
    int32_t count = 0;
    const uint64_t value = parseUnsigned<uint64_t>(text, base, &count);
    return requireWhole(text, value, count);
}

int32_t parseIntOrDefault(const String& text, int32_t defaultValue, int base) {
    try {
        return parseInt(text, base);
    } catch (const CException&) {
        return defaultValue;
    }
}

int64_t parseInt64OrDefault(const String& text, int64_t defaultValue, int base) {
    try {
        return parseInt64(text, base);
    } catch (const CException&) {
        return defaultValue;
    }
}

String intToString(int32_t value) {
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    char16_t wide[16];
    int32_t length = 0;
    for (const char* c = digits; c != end.ptr; ++c)
        wide[length++] = char16_t(*c);
    wide[length] = 0;
    return fromWChar(wide, -1);
}

String int64ToString(int64_t value) {
    CStringFormat format(String("%d"));
    format.doInt(value, true);
    return format.toString();
}

int formatStringC(char* buffer, size_t bufferSize, const char* format, ...) {
    // One "C" locale for the process; uselocale switches only the calling thread.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    va_list arguments;
    va_start(arguments, format);
    const locale_t previous = cLocale ? uselocale(cLocale) : locale_t(0);
    const int length = vsnprintf(buffer, bufferSize, format, arguments);
    if (cLocale)
        uselocale(previous);
    va_end(arguments);
    return length;
}

} // namespace tessel
