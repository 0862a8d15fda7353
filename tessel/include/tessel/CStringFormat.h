#pragma once

#include "tessel/CObject.h"
#include "tessel/IString.h"
#include "tessel/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessel {

// printf-like formatting without a variable argument list: the arguments are pushed one
// at a time, each checked against the field it fills, and the text is read at the end.
//
// Fields: "%" [flags "-+0 #"] [width or "*"] ["." precision or "*"] [length modifier,
// ignored] conversion; "d i o u x X" integers, "e E f g G" floating point, "c C" a
// character, "s S" a string; "%%" is a percent sign. Each "*" takes an integer push
// before the field's own. Integers are printed here; floating point and ASCII characters
// through the C library in the "C" locale; "%g" and "%G" without a precision give the
// shortest text that reads back as the same double.
//
// A push that does not fit the field, and a malformed format, throw CInvalidArgError.
class CStringFormat : public CObject {
public:
    // Parses up to the first field; a malformed one throws from here.
    explicit CStringFormat(const String& format);
    ~CStringFormat() override;

    // An integer; `isSigned` says whether the bits are a signed value. 32-bit signed values
    // are pushed sign-extended.
    void doInt(int64_t value, bool isSigned);
    void doDouble(double value);
    void doChar(char32_t code);
    void doString(const String& text);

    // Chainable pushes.
    CStringFormat& pushInt(int32_t value);
    CStringFormat& pushUInt(uint32_t value);
    CStringFormat& pushInt64(int64_t value);
    CStringFormat& pushUInt64(uint64_t value);
    CStringFormat& pushDouble(double value);
    CStringFormat& pushChar(char16_t value);
    CStringFormat& pushString(const String& text);

    // The formatted text; CInvalidObjectStateError while a field still waits for its push.
    String toString() override;
    String getString();

private:
    enum class FieldKind { NONE, INTEGER, FLOATING, CHARACTER, STRING };

    void goToNextFormatField();
    void parseField();
    [[noreturn]] void throwInvalidFormat(const char* method);
    [[noreturn]] void throwArgError(const char* method, const char* text);
    // Throws the field-width or field-precision text when a "*" still waits.
    void checkNotPending(const char* method);
    // Digit run of the format as a width or precision.
    int32_t readNumber();
    int32_t checkedSize(int64_t value, bool isSigned, const char* method);
    void formatInteger(uint64_t value, bool isSigned);
    void formatShortest(double value);
    void formatCharacter(char32_t code);
    void appendLiteral(size_t from, size_t to);
    void appendNarrow(const char* text, size_t length);
    char32_t charAt(size_t index) const;

    String m_format;
    // The format's characters and where each starts; one more entry for the end.
    std::u32string m_chars;
    std::vector<IString::Position> m_positions;
    // Index in m_chars of the next character to scan; npos once no field follows.
    size_t m_scan = 0;
    String m_result;

    FieldKind m_kind = FieldKind::NONE;
    char m_conversion = 0;
    bool m_widthPending = false;
    bool m_precisionPending = false;
    int32_t m_width = -1;
    int32_t m_precision = -1;
    bool m_zero = false;
    bool m_left = false;
    bool m_alternate = false;
    bool m_plus = false;
    bool m_space = false;
    // "%" and the flag characters as written.
    std::string m_spec;
    std::vector<char> m_buffer;
};

} // namespace tessel
