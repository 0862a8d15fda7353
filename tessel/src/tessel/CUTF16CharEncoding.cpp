#include "tessel/CUTF16CharEncoding.h"

#include "tessel/CGlobalObjFactory.h"
#include "decodeLoops.h"
#include "unitRuns.h"

#include <cstring>

namespace tessel {

namespace {

// Units are read and written bytewise: slices and callers' buffers need not be aligned.
char32_t unitAt(const uint8_t* buffer, int32_t position) {
    char16_t unit;
    std::memcpy(&unit, buffer + position, sizeof unit);
    return unit;
}

void putUnit(uint8_t* buffer, int32_t position, char32_t value) {
    const char16_t unit = static_cast<char16_t>(value);
    std::memcpy(buffer + position, &unit, sizeof unit);
}

bool isHigh(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLow(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

int32_t CUTF16CharEncoding::getID() {
    return UTF16_ID;
}

const char* CUTF16CharEncoding::getName() {
    return "UTF-16";
}

int32_t CUTF16CharEncoding::getMaxCharSize() {
    return 4;
}

int32_t CUTF16CharEncoding::getUnitSize() {
    return 2;
}

int32_t CUTF16CharEncoding::getEncodedSize(char32_t codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        return 0;
    if (codePoint < 0x10000)
        return 2;
    if (codePoint <= 0x10FFFF)
        return 4;
    return 0;
}

int32_t CUTF16CharEncoding::encode(char32_t codePoint, uint8_t* buffer, int32_t bufferSize, int32_t position) {
    const int32_t size = getEncodedSize(codePoint);
    if (size == 0 || position < 0 || position > bufferSize - size)
        return position;
    if (size == 2) {
        putUnit(buffer, position, codePoint);
    } else {
        putUnit(buffer, position, 0xD800 | ((codePoint - 0x10000) >> 10));
        putUnit(buffer, position + 2, 0xDC00 | (codePoint & 0x3FF));
    }
    return position + size;
}

int32_t CUTF16CharEncoding::getTerminatedByteLength(const uint8_t* buffer) {
    int32_t position = 0;
    while (unitAt(buffer, position) != 0)
        position += 2;
    return position;
}

namespace {

inline int32_t decodeAt(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) {
    if (position < 0 || position > byteLength - 2)
        return -1;
    const char32_t unit = unitAt(buffer, position);
    if (!isHigh(unit) && !isLow(unit)) {
        codePoint = unit;
        return position + 2;
    }
    if (isLow(unit) || position > byteLength - 4)
        return -1;
    const char32_t low = unitAt(buffer, position + 2);
    if (!isLow(low))
        return -1;
    codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    return position + 4;
}

} // namespace

int32_t CUTF16CharEncoding::decodeStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                         int32_t position) {
    return decodeAt(codePoint, buffer, byteLength, position);
}

int32_t CUTF16CharEncoding::decode(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) {
    return decodeLoops::decodeResyncing<2>(codePoint, buffer, byteLength, position, decodeAt);
}

int32_t CUTF16CharEncoding::countChars(const uint8_t* buffer, int32_t byteLength, int32_t position) {
    return decodeLoops::countChars<2>(
        buffer, byteLength, position,
        [](const uint8_t* bytes, int32_t length, int32_t at) {
            return int32_t(unitRuns::plainUTF16Run(bytes + at, size_t(length - at) / 2));
        },
        decodeAt);
}

int32_t CUTF16CharEncoding::decodeMany(char32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* buffer,
                                       int32_t byteLength, int32_t position, int32_t* positions) {
    return decodeLoops::decodeMany<2>(codePoints, maxCount, count, buffer, byteLength, position, positions, decodeAt);
}

bool CUTF16CharEncoding::canDecodeBackward() {
    return true;
}

int32_t CUTF16CharEncoding::decodeBackwardStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                                 int32_t position) {
    if (position < 2 || position > byteLength)
        return -1;
    const char32_t unit = unitAt(buffer, position - 2);
    // A lone high surrogate counts as a character when read backwards.
    if (!isLow(unit)) {
        codePoint = unit;
        return position - 2;
    }
    if (position < 4)
        return -1;
    const char32_t high = unitAt(buffer, position - 4);
    if (!isHigh(high))
        return -1;
    codePoint = 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00);
    return position - 4;
}

P<CUTF16CharEncoding>& getUTF16CharEncoding() {
    static char key;
    return CGlobalObjFactory::access<CUTF16CharEncoding>(&key, &createDefault<CUTF16CharEncoding>);
}

} // namespace tessel
