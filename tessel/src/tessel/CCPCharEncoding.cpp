#include "tessel/CCPCharEncoding.h"

#include "tessel/CException.h"
#include "tessel/CGlobalObjFactory.h"

#include <cstring>

namespace tessel {

namespace {

// Windows-1252 from 0x80 to 0x9F. The five bytes the code page leaves unassigned stand
// for the C1 control of the same value, so every byte reads as a character and back.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

[[noreturn]] void throwBackward(IBase* object) {
    throw CMethodNotImplementedError(String(), object);
}

} // namespace

char32_t CCPCharEncoding::byteToChar(uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

int CCPCharEncoding::byteOfChar(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == codePoint)
            return 0x80 + i;
    }
    return -1;
}

int32_t CCPCharEncoding::getID() {
    return CODEPAGE_ID;
}

const char* CCPCharEncoding::getName() {
    return "CodePage";
}

int32_t CCPCharEncoding::getMaxCharSize() {
    return 1;
}

int32_t CCPCharEncoding::getEncodedSize(char32_t codePoint) {
    return byteOfChar(codePoint) < 0 ? 0 : 1;
}

int32_t CCPCharEncoding::encode(char32_t codePoint, uint8_t* buffer, int32_t bufferSize, int32_t position) {
    const int byte = byteOfChar(codePoint);
    if (byte < 0 || position < 0 || position >= bufferSize)
        return position;
    buffer[position] = static_cast<uint8_t>(byte);
    return position + 1;
}

int32_t CCPCharEncoding::getTerminatedByteLength(const uint8_t* buffer) {
    return static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(buffer)));
}

int32_t CCPCharEncoding::decodeStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                      int32_t position) {
    if (position < 0 || position >= byteLength)
        return -1;
    codePoint = byteToChar(buffer[position]);
    return position + 1;
}

int32_t CCPCharEncoding::countChars(const uint8_t*, int32_t byteLength, int32_t position) {
    return position < 0 || position >= byteLength ? 0 : byteLength - position;
}

int32_t CCPCharEncoding::getCharOffset(const uint8_t*, int32_t byteLength, int32_t index) {
    return index < 0 || index > byteLength ? -1 : index;
}

bool CCPCharEncoding::canDecodeBackward() {
    return false;
}

int32_t CCPCharEncoding::decodeBackwardStrict(char32_t&, const uint8_t*, int32_t, int32_t) {
    throwBackward(this);
}

int32_t CCPCharEncoding::findPrevCharStart(const uint8_t*, int32_t, int32_t) {
    throwBackward(this);
}

int32_t CCPCharEncoding::decodeBackward(char32_t&, const uint8_t*, int32_t, int32_t) {
    throwBackward(this);
}

int32_t CCPCharEncoding::decodeManyBackward(char32_t*, int32_t, int32_t&, const uint8_t*, int32_t, int32_t, int32_t*) {
    throwBackward(this);
}

P<CCPCharEncoding>& getCPCharEncoding() {
    static char key;
    return CGlobalObjFactory::access<CCPCharEncoding>(&key, &createDefault<CCPCharEncoding>);
}

} // namespace tessel
