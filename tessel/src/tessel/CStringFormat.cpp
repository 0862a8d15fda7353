#include "tessel/CStringFormat.h"

#include "tessel/CException.h"
#include "tessel/CString.h"
#include "tessel/CStringCharReader.h"
#include "tessel/stringConv.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tessel {

namespace {

constexpr size_t kNoField = size_t(-1);
// Widths and precisions above this are refused rather than padding megabytes of text.
constexpr int64_t kMaxFieldSize = 1 << 20;

const char kMismatch[] = "argument does not match the field's format specification for '";
const char kWidthPending[] = "expected integer value (field width) in '";
const char kPrecisionPending[] = "expected integer value (field precision) in '";
const char kInvalidFormat[] = "invalid format string in '";
const char kTooManyFlags[] = "too many field flags specified in '";

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

} // namespace

CStringFormat::CStringFormat(const String& format) : m_format(format), m_result(emptyString()) {
    CStringCharReader reader(m_format.get());
    char32_t c;
    IString::Position where;
    while (reader.next(c, &where)) {
        m_chars.push_back(c);
        m_positions.push_back(where);
    }
    m_positions.push_back(reader.getPosition());
    goToNextFormatField();
}

CStringFormat::~CStringFormat() = default;

char32_t CStringFormat::charAt(size_t index) const {
    return index < m_chars.size() ? m_chars[index] : 0;
}

void CStringFormat::appendLiteral(size_t from, size_t to) {
    if (from < to)
        m_result.append(String(m_format->slice(m_positions[from], m_positions[to])));
}

void CStringFormat::appendNarrow(const char* text, size_t length) {
    if (length > 0)
        m_result.append(String(make<CCPString>(text, int32_t(length), -1, CString::STORAGE_STATIC)));
}

void CStringFormat::throwArgError(const char* method, const char* text) {
    String argument(text);
    argument.append(m_format).append(String("'"));
    throw CInvalidArgError(argument, String(method));
}

void CStringFormat::throwInvalidFormat(const char* method) {
    // A malformed field ends the formatting: nothing further can be filled.
    m_scan = kNoField;
    m_kind = FieldKind::NONE;
    m_widthPending = m_precisionPending = false;
    throwArgError(method, kInvalidFormat);
}

void CStringFormat::checkNotPending(const char* method) {
    if (m_widthPending)
        throwArgError(method, kWidthPending);
    if (m_precisionPending)
        throwArgError(method, kPrecisionPending);
}

void CStringFormat::goToNextFormatField() {
    if (m_scan == kNoField)
        return;
    m_kind = FieldKind::NONE;
    m_conversion = 0;
    m_widthPending = m_precisionPending = false;
    m_width = m_precision = -1;
    m_zero = m_left = m_alternate = m_plus = m_space = false;
    m_spec = "%";

    size_t segment = m_scan;
    size_t i = m_scan;
    for (;;) {
        while (i < m_chars.size() && m_chars[i] != '%')
            ++i;
        if (i >= m_chars.size()) {
            appendLiteral(segment, m_chars.size());
            m_scan = kNoField;
            return;
        }
        if (charAt(i + 1) != '%')
            break;
        appendLiteral(segment, i + 1);
        i += 2;
        segment = i;
    }
    appendLiteral(segment, i);
    m_scan = i + 1;
    parseField();
}

int32_t CStringFormat::readNumber() {
    int64_t value = 0;
    while (isDigit(charAt(m_scan))) {
        value = value * 10 + int64_t(charAt(m_scan) - '0');
        if (value > kMaxFieldSize)
            throwInvalidFormat("CStringFormat::goToNextFormatField");
        ++m_scan;
    }
    return int32_t(value);
}

void CStringFormat::parseField() {
    const char* method = "CStringFormat::goToNextFormatField";
    for (char32_t c = charAt(m_scan); c == '-' || c == '+' || c == '0' || c == ' ' || c == '#'; c = charAt(++m_scan)) {
        if (m_spec.size() >= 6) {
            m_scan = kNoField;
            throwArgError(method, kTooManyFlags);
        }
        m_zero |= c == '0';
        m_left |= c == '-';
        m_alternate |= c == '#';
        m_plus |= c == '+';
        m_space |= c == ' ';
        m_spec += char(c);
    }
    if (charAt(m_scan) == '*') {
        m_widthPending = true;
        ++m_scan;
    } else if (isDigit(charAt(m_scan))) {
        m_width = readNumber();
    }
    if (charAt(m_scan) == '.') {
        ++m_scan;
        if (charAt(m_scan) == '*') {
            m_precisionPending = true;
            ++m_scan;
        } else {
            m_precision = readNumber();
        }
    }
    switch (charAt(m_scan)) {
    case 'l':
    case 'h':
        if (charAt(m_scan + 1) == charAt(m_scan))
            ++m_scan;
        ++m_scan;
        break;
    case 'L':
    case 'z':
    case 'j':
    case 't':
        ++m_scan;
        break;
    case 'I':
        if (charAt(m_scan + 1) != '6' || charAt(m_scan + 2) != '4')
            throwInvalidFormat(method);
        m_scan += 3;
        break;
    default:
        break;
    }
    const char32_t conversion = charAt(m_scan);
    switch (conversion) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        m_kind = FieldKind::INTEGER;
        break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
        m_kind = FieldKind::FLOATING;
        break;
    case 'c':
    case 'C':
        m_kind = FieldKind::CHARACTER;
        break;
    case 's':
    case 'S':
        m_kind = FieldKind::STRING;
        break;
    default:
        throwInvalidFormat(method);
    }
    m_conversion = char(conversion);
    ++m_scan;
}

int32_t CStringFormat::checkedSize(int64_t value, bool isSigned, const char* method) {
    if (isSigned && value < 0)
        return 0;
    if (uint64_t(value) > uint64_t(kMaxFieldSize))
        throwInvalidFormat(method);
    return int32_t(value);
}

void CStringFormat::doInt(int64_t value, bool isSigned) {
    const char* method = "CStringFormat::doInt";
    if (m_widthPending) {
        m_width = checkedSize(value, isSigned, method);
        m_widthPending = false;
        return;
    }
    if (m_precisionPending) {
        m_precision = checkedSize(value, isSigned, method);
        m_precisionPending = false;
        return;
    }
    switch (m_kind) {
    case FieldKind::FLOATING:
        doDouble(isSigned ? double(value) : double(uint64_t(value)));
        return;
    case FieldKind::CHARACTER:
        formatCharacter(char32_t(value));
        return;
    case FieldKind::INTEGER:
        formatInteger(uint64_t(value), isSigned);
        goToNextFormatField();
        return;
    default:
        throwArgError(method, kMismatch);
    }
}

void CStringFormat::formatInteger(uint64_t value, bool isSigned) {
    const int base = m_conversion == 'o' ? 8 : (m_conversion == 'x' || m_conversion == 'X') ? 16 : 10;
    const char* digitSet = m_conversion == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
    // Hexadecimal and octal show the bits; decimal follows the pushed signedness,
    // whatever its letter.
    const bool signedConversion = base == 10 && isSigned;
    const bool negative = signedConversion && int64_t(value) < 0;
    uint64_t magnitude = negative ? uint64_t(0) - value : value;

    char digits[24];
    int n = 0;
    for (; magnitude != 0; magnitude /= uint64_t(base))
        digits[n++] = digitSet[magnitude % uint64_t(base)];
    int64_t area = m_precision >= 0 ? std::max<int64_t>(n, m_precision) : std::max(n, 1);

    std::string prefix;
    if (signedConversion && (negative || m_plus || m_space))
        prefix = negative ? "-" : m_plus ? "+" : " ";
    if (m_alternate && base == 16)
        prefix += m_conversion == 'x' ? "0x" : "0X";
    else if (m_alternate && base == 8)
        prefix += "0";

    int64_t leading = 0;
    int64_t trailing = 0;
    const int64_t total = int64_t(prefix.size()) + area;
    if (m_width > total) {
        if (m_left)
            trailing = m_width - total;
        else if (m_zero)
            area = m_width - int64_t(prefix.size());
        else
            leading = m_width - total;
    }
    std::string out(size_t(leading), ' ');
    out += prefix;
    out.append(size_t(area - n), '0');
    for (int i = n - 1; i >= 0; --i)
        out += digits[i];
    out.append(size_t(trailing), ' ');
    appendNarrow(out.data(), out.size());
}

void CStringFormat::doDouble(double value) {
    checkNotPending("CStringFormat::doDouble");
    if (m_kind != FieldKind::FLOATING)
        throwArgError("CStringFormat::doDouble", kMismatch);
    if ((m_conversion == 'g' || m_conversion == 'G') && m_precision < 0 && !m_alternate) {
        formatShortest(value);
    } else {
        std::string spec = m_spec;
        if (m_width >= 0)
            spec += std::to_string(m_width);
        if (m_precision >= 0)
            spec += "." + std::to_string(m_precision);
        spec += m_conversion;
        // Room for the longest text: all digits of the largest double, the precision and the width.
        const size_t needed = size_t(std::max(m_width, 0)) + size_t(std::max(m_precision, 6)) + 400;
        if (m_buffer.size() < needed)
            m_buffer.resize(needed);
        const int length = formatStringC(m_buffer.data(), m_buffer.size(), spec.c_str(), value);
        if (length > 0)
            appendNarrow(m_buffer.data(), std::min(size_t(length), m_buffer.size() - 1));
    }
    goToNextFormatField();
}

// The shortest digits that read back as the same double, laid out as C's "%g".
void CStringFormat::formatShortest(double value) {
    char text[64];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::general);
    std::string body(text, end.ptr);
    std::string sign;
    if (!body.empty() && body[0] == '-') {
        sign = "-";
        body.erase(0, 1);
    } else if (m_plus || m_space) {
        sign = m_plus ? "+" : " ";
    }
    if (m_conversion == 'G')
        std::transform(body.begin(), body.end(), body.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
    const int64_t total = int64_t(sign.size() + body.size());
    std::string out;
    if (m_width > total && !m_left && !(m_zero && std::isfinite(value)))
        out.append(size_t(m_width - total), ' ');
    out += sign;
    if (m_width > total && !m_left && m_zero && std::isfinite(value))
        out.append(size_t(m_width - total), '0');
    out += body;
    if (m_width > total && m_left)
        out.append(size_t(m_width - total), ' ');
    appendNarrow(out.data(), out.size());
}

void CStringFormat::doChar(char32_t code) {
    if (m_kind == FieldKind::INTEGER || m_widthPending || m_precisionPending) {
        doInt(int32_t(code), true);
        return;
    }
    if (m_kind != FieldKind::CHARACTER)
        throwArgError("CStringFormat::doChar", kMismatch);
    formatCharacter(code);
}

void CStringFormat::formatCharacter(char32_t code) {
    if (code > 127) {
        m_kind = FieldKind::STRING;
        doString(fromUTF32(&code, 1));
        return;
    }
    // The C library honours only the width and the left flag for "%c".
    std::string spec = m_left ? "%-" : "%";
    if (m_width >= 0)
        spec += std::to_string(m_width);
    spec += 'c';
    const size_t needed = size_t(std::max(m_width, 1)) + 1;
    if (m_buffer.size() < needed)
        m_buffer.resize(needed);
    const int length = formatStringC(m_buffer.data(), m_buffer.size(), spec.c_str(), int(code));
    if (length > 0)
        appendNarrow(m_buffer.data(), std::min(size_t(length), m_buffer.size() - 1));
    goToNextFormatField();
}

void CStringFormat::doString(const String& text) {
    checkNotPending("CStringFormat::doString");
    if (m_kind != FieldKind::STRING)
        throwArgError("CStringFormat::doString", kMismatch);
    String shown = text;
    int32_t length = text->getLength();
    if (m_precision >= 0 && length > m_precision) {
        shown = text->slice(0, m_precision);
        length = m_precision;
    }
    if (m_width > length) {
        const std::string padding(size_t(m_width - length), m_zero ? '0' : ' ');
        if (m_left) {
            m_result.append(shown);
            appendNarrow(padding.data(), padding.size());
        } else {
            appendNarrow(padding.data(), padding.size());
            m_result.append(shown);
        }
    } else {
        m_result.append(shown);
    }
    goToNextFormatField();
}

CStringFormat& CStringFormat::pushInt(int32_t value) {
    doInt(value, true);
    return *this;
}

CStringFormat& CStringFormat::pushUInt(uint32_t value) {
    doInt(value, false);
    return *this;
}

CStringFormat& CStringFormat::pushInt64(int64_t value) {
    doInt(value, true);
    return *this;
}

CStringFormat& CStringFormat::pushUInt64(uint64_t value) {
    doInt(int64_t(value), false);
    return *this;
}

CStringFormat& CStringFormat::pushDouble(double value) {
    doDouble(value);
    return *this;
}

CStringFormat& CStringFormat::pushChar(char16_t value) {
    doChar(value);
    return *this;
}

CStringFormat& CStringFormat::pushString(const String& text) {
    doString(text);
    return *this;
}

String CStringFormat::toString() {
    if (m_kind != FieldKind::NONE || m_widthPending || m_precisionPending)
        throw CInvalidObjectStateError(String("CStringFormat: not all parameters have been pushed in yet."));
    return m_result;
}

String CStringFormat::getString() {
    return toString();
}

} // namespace tessel
