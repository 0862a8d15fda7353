#pragma once

#include "tessel/String.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tessel {

// Text in a wanted encoding. When the text already has it the same object comes back
// (the terminated forms: when it is also zero-terminated); a null string gives the null
// string of the wanted encoding; anything else is a new, owned and terminated copy.
String toCodePage(const String& text);
String toTerminatedCodePage(const String& text);
String toLatin1(const String& text);
String toTerminatedLatin1(const String& text);
String toUTF8(const String& text);
String toTerminatedUTF8(const String& text);
String toUTF16(const String& text);
String toTerminatedUTF16(const String& text);
String toWChar(const String& text);
String toTerminatedWChar(const String& text);
String toUTF32(const String& text);

// Owned copies of raw text. A length of -1 means zero-terminated; a null pointer gives
// the null string of the encoding.
String fromCodePage(const char* text, int32_t byteLength = -1);
String fromLatin1(const char* text, int32_t length = -1);
String fromUTF8(const char* text, int32_t byteLength = -1);
String fromUTF16(const void* text, int32_t byteLength = -1);
// `length` counts UTF-16 units.
String fromWChar(const char16_t* text, int32_t length = -1);
// `length` counts code points.
String fromUTF32(const char32_t* text, int32_t length = -1);
String fromUTF32(const unsigned int* text, int32_t length = -1);
// New terminated wide strings; they never share the caller's buffer.
String wcharFromUTF8(const char* text, int32_t byteLength = -1);
String wcharFromUTF16(const void* text, int32_t byteLength = -1);
// Strings that take over a zero-terminated (adoptUTF8: or measured) buffer allocated
// with new[]; the string deletes it.
String adoptCodePage(char* buffer);
String adoptWChar(char16_t* buffer);
String adoptUTF8(char* buffer, int32_t byteLength = -1);
// A wide string over the caller's buffer, not copied: the caller keeps it alive.
String referWChar(const char16_t* buffer, int32_t length);

// Integer parsers. Digits are 0-9, then A-Z or a-z for 10 to 35; the first character that
// is no digit of the base ends the number. No white space is skipped. Failures throw
// CParseError "Error parsing integer.": no digit, digits beyond the unsigned range of the
// result's width, and (whole-text forms) characters left over. Signed forms take an
// optional "+" or "-" and read up to the unsigned range in two's complement, so
// "4294967295" gives -1. `count`, when given, receives the characters used.
uint32_t parseUInt(const String& text, int base = 10, int32_t* count = nullptr);
uint64_t parseUInt64(const String& text, int base = 10, int32_t* count = nullptr);
int32_t parseIntPrefix(const String& text, int base = 10, int32_t* count = nullptr);
int64_t parseInt64Prefix(const String& text, int base = 10, int32_t* count = nullptr);
int32_t parseInt(const String& text, int base = 10);
int64_t parseInt64(const String& text, int base = 10);
uint32_t parseUIntWhole(const String& text, int base = 10);
uint64_t parseUInt64Whole(const String& text, int base = 10);
// As parseInt and parseInt64, giving the default for any failure.
int32_t parseIntOrDefault(const String& text, int32_t defaultValue, int base = 10);
int64_t parseInt64OrDefault(const String& text, int64_t defaultValue, int base = 10);

// Decimal text of an integer.
String intToString(int32_t value);
String int64ToString(int64_t value);

// Bounded formatting as snprintf, always in the "C" locale whatever the process or thread
// locale; the output is cut to the buffer. Answers the length the full text needs.
int formatStringC(char* buffer, size_t bufferSize, const char* format, ...) __attribute__((format(printf, 3, 4)));

// UTF-8 and UTF-16 on plain buffers. Decoding skips every byte (UTF-16: unit) that does
// not begin a well-formed sequence and answers the position behind the character, or -1
// at the end. Encoding writes nothing (answers `position`) for what it cannot write or
// what does not fit. UTF-16 positions and lengths are in bytes.
int32_t utf8Decode(char32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t position);
int32_t utf8Encode(char32_t codePoint, uint8_t* buffer, int32_t bufferSize, int32_t position);
// 1 to 4, or 0 above U+10FFFF.
int32_t utf8EncodedLength(char32_t codePoint);
int32_t utf16Decode(char32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t position);
int32_t utf16Encode(char32_t codePoint, uint8_t* buffer, int32_t bufferSize, int32_t position);
// 2 or 4, or 0 for surrogate code points and values above U+10FFFF.
int32_t utf16EncodedLength(char32_t codePoint);

// Whole-text conversions between UTF-16 and UTF-8; undecodable input is dropped. The
// buffer forms take a byte length (-1: zero-terminated), give a zero-terminated buffer
// and report its byte length, the terminator not counted.
std::string utf8StringFromWide(const std::u16string& text);
std::unique_ptr<char[]> utf8FromWide(const char16_t* text, int32_t byteLength, int32_t& resultByteLength);
std::u16string wideStringFromUTF8(const std::string& text);
std::unique_ptr<char16_t[]> wideFromUTF8(const char* text, int32_t byteLength, int32_t& resultByteLength);

} // namespace tessel
