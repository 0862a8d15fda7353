#include "tessel/stringConv.h"

#include "tessel/CException.h"
#include "tessel/CString.h"

namespace tessel {

namespace {

template <class Target> String convert(const String& text, int32_t encodingId, P<IString>& (*nullString)()) {
    IString* source = text.get();
    if (source->hasEncodingId(encodingId))
        return text;
    if (source->isNull())
        return String(nullString());
    return String(make<Target>(source));
}

template <class Target>
String convertTerminated(const String& text, int32_t encodingId, P<IString>& (*nullString)()) {
    IString* source = text.get();
    if (source->hasEncodingId(encodingId))
        return source->isZeroTerminated() ? text : String(source->toZeroTerminated());
    if (source->isNull())
        return String(nullString());
    return String(make<Target>(source));
}

// Byte length of a count of units, -1 kept for zero-terminated text.
int32_t unitsToBytes(int32_t count, int32_t unitSize, const char* method) {
    if (count == -1)
        return -1;
    if (count < 0 || count > INT32_MAX / unitSize)
        throw CInvalidArgError(String("length out of range"), String(method));
    return count * unitSize;
}

} // namespace

String toCodePage(const String& text) {
    return convert<CCPString>(text, ICharEncoding::CODEPAGE_ID, getNullCPString);
}

String toTerminatedCodePage(const String& text) {
    return convertTerminated<CCPString>(text, ICharEncoding::CODEPAGE_ID, getNullCPString);
}

String toLatin1(const String& text) {
    return convert<CLatin1String>(text, ICharEncoding::LATIN1_ID, getNullLatin1String);
}

String toTerminatedLatin1(const String& text) {
    return convertTerminated<CLatin1String>(text, ICharEncoding::LATIN1_ID, getNullLatin1String);
}

String toUTF8(const String& text) {
    return convert<CUTF8String>(text, ICharEncoding::UTF8_ID, getNullUTF8String);
}

String toTerminatedUTF8(const String& text) {
    return convertTerminated<CUTF8String>(text, ICharEncoding::UTF8_ID, getNullUTF8String);
}

String toUTF16(const String& text) {
    return convert<CUTF16String>(text, ICharEncoding::UTF16_ID, getNullUTF16String);
}

String toTerminatedUTF16(const String& text) {
    return convertTerminated<CUTF16String>(text, ICharEncoding::UTF16_ID, getNullUTF16String);
}

String toWChar(const String& text) {
    return convert<CWCharString>(text, ICharEncoding::UTF16_ID, getNullWCharString);
}

String toTerminatedWChar(const String& text) {
    return convertTerminated<CWCharString>(text, ICharEncoding::UTF16_ID, getNullWCharString);
}

String toUTF32(const String& text) {
    return convert<CUTF32String>(text, ICharEncoding::UTF32_ID, getNullUTF32String);
}

String fromCodePage(const char* text, int32_t byteLength) {
    if (!text)
        return String(getNullCPString());
    return String(make<CCPString>(text, byteLength, -1, CString::STORAGE_COPY));
}

String fromLatin1(const char* text, int32_t length) {
    if (!text)
        return String(getNullLatin1String());
    return String(make<CLatin1String>(text, length, CString::STORAGE_COPY));
}

String fromUTF8(const char* text, int32_t byteLength) {
    if (!text)
        return String(getNullUTF8String());
    return String(make<CUTF8String>(text, byteLength, -1, CString::STORAGE_COPY));
}

String fromUTF16(const void* text, int32_t byteLength) {
    if (!text)
        return String(getNullUTF16String());
    return String(make<CUTF16String>(text, byteLength, -1, CString::STORAGE_COPY));
}

String fromWChar(const char16_t* text, int32_t length) {
    if (!text)
        return String(getNullWCharString());
    return String(make<CWCharString>(text, unitsToBytes(length, 2, "fromWChar"), -1, CString::STORAGE_COPY));
}

String fromUTF32(const char32_t* text, int32_t length) {
    if (!text)
        return String(getNullUTF32String());
    return String(make<CUTF32String>(text, length, CString::STORAGE_COPY));
}

String fromUTF32(const unsigned int* text, int32_t length) {
    return fromUTF32(reinterpret_cast<const char32_t*>(text), length);
}

// The source is only looked at while the conversion copies it, so it is referred to,
// not copied first.
String wcharFromUTF8(const char* text, int32_t byteLength) {
    if (!text)
        return String(getNullWCharString());
    P<IString> source = make<CUTF8String>(text, byteLength, -1, CString::STORAGE_STATIC);
    return String(make<CWCharString>(source.get()));
}

String wcharFromUTF16(const void* text, int32_t byteLength) {
    if (!text)
        return String(getNullWCharString());
    P<IString> source = make<CUTF16String>(text, byteLength, -1, CString::STORAGE_STATIC);
    return String(make<CWCharString>(source.get()));
}

// The buffer belongs to the string from the call on, so it is freed also when no string
// can be made.
template <class Unit, class Make> String adoptBuffer(Unit* buffer, Make makeString) {
    try {
        return makeString();
    } catch (...) {
        delete[] buffer;
        throw;
    }
}

String adoptCodePage(char* buffer) {
    return adoptBuffer(buffer, [&] { return String(make<CCPString>(buffer, -1, -1, CString::STORAGE_ADOPT)); });
}

String adoptWChar(char16_t* buffer) {
    return adoptBuffer(buffer, [&] { return String(make<CWCharString>(buffer, -1, -1, CString::STORAGE_ADOPT)); });
}

String adoptUTF8(char* buffer, int32_t byteLength) {
    return adoptBuffer(buffer,
                       [&] { return String(make<CUTF8String>(buffer, byteLength, -1, CString::STORAGE_ADOPT)); });
}

String referWChar(const char16_t* buffer, int32_t length) {
    return String(make<CWCharString>(buffer, unitsToBytes(length, 2, "referWChar"), -1, CString::STORAGE_STATIC));
}

} // namespace tessel
