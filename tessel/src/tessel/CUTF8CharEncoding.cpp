#include "tessel/CUTF8CharEncoding.h"

#include "tessel/CGlobalObjFactory.h"
#include "decodeLoops.h"
#include "unitRuns.h"

#include <cstring>

namespace tessel {

int32_t CUTF8CharEncoding::getID() {
    return UTF8_ID;
}

const char* CUTF8CharEncoding::getName() {
    return "UTF-8";
}

int32_t CUTF8CharEncoding::getMaxCharSize() {
    return 4;
}

int32_t CUTF8CharEncoding::getEncodedSize(char32_t codePoint) {
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    if (codePoint <= 0x10FFFF)
        return 4;
    return 0;
}

int32_t CUTF8CharEncoding::encode(char32_t codePoint, uint8_t* buffer, int32_t bufferSize, int32_t position) {
    const int32_t size = getEncodedSize(codePoint);
    if (size == 0 || position < 0 || position > bufferSize - size)
        return position;
    uint8_t* out = buffer + position;
    switch (size) {
    case 1:
        out[0] = static_cast<uint8_t>(codePoint);
        break;
    case 2:
        out[0] = static_cast<uint8_t>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
        break;
    case 3:
        out[0] = static_cast<uint8_t>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
        break;
    default:
        out[0] = static_cast<uint8_t>(0xF0 | (codePoint >> 18));
        out[1] = static_cast<uint8_t>(0x80 | ((codePoint >> 12) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
        out[3] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
        break;
    }
    return position + size;
}

int32_t CUTF8CharEncoding::getTerminatedByteLength(const uint8_t* buffer) {
    return static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(buffer)));
}

namespace {

// One character at the position: the position behind it, or -1 where none starts.
inline int32_t decodeAt(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) {
    if (position < 0 || position >= byteLength)
        return -1;
    const uint8_t* in = buffer + position;
    const uint8_t lead = in[0];
    int32_t size;
    char32_t value;
    if (lead < 0x80) {
        codePoint = lead;
        return position + 1;
    } else if (lead < 0xC0) {
        return -1;
    } else if (lead < 0xE0) {
        if (lead == 0xC0)
            return -1;
        size = 2;
        value = lead & 0x1F;
    } else if (lead < 0xF0) {
        size = 3;
        value = lead & 0x0F;
    } else if (lead < 0xF8) {
        size = 4;
        value = lead & 0x07;
    } else {
        return -1;
    }
    if (size > byteLength - position)
        return -1;
    for (int32_t i = 1; i < size; ++i) {
        if ((in[i] & 0xC0) != 0x80)
            return -1;
        value = (value << 6) | (in[i] & 0x3F);
    }
    if (value > 0x10FFFF)
        return -1;
    codePoint = value;
    return position + size;
}

} // namespace

int32_t CUTF8CharEncoding::decodeStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                        int32_t position) {
    return decodeAt(codePoint, buffer, byteLength, position);
}

int32_t CUTF8CharEncoding::decode(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) {
    return decodeLoops::decodeResyncing<1>(codePoint, buffer, byteLength, position, decodeAt);
}

int32_t CUTF8CharEncoding::countChars(const uint8_t* buffer, int32_t byteLength, int32_t position) {
    return decodeLoops::countChars<1>(
        buffer, byteLength, position,
        [](const uint8_t* bytes, int32_t length, int32_t at) {
            return bytes[at] < 0x80 ? int32_t(unitRuns::asciiRun(bytes + at, size_t(length - at))) : 0;
        },
        decodeAt);
}

int32_t CUTF8CharEncoding::decodeMany(char32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* buffer,
                                      int32_t byteLength, int32_t position, int32_t* positions) {
    return decodeLoops::decodeMany<1>(
        codePoints, maxCount, count, buffer, byteLength, position, positions,
        [](char32_t& codePoint, const uint8_t* bytes, int32_t length, int32_t at) {
            return bytes[at] < 0x80 ? (codePoint = bytes[at], at + 1) : decodeAt(codePoint, bytes, length, at);
        });
}

bool CUTF8CharEncoding::canDecodeBackward() {
    return true;
}

int32_t CUTF8CharEncoding::decodeBackwardStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                                int32_t position) {
    if (position > byteLength)
        return -1;
    // At most one start byte before the position can begin a sequence that ends exactly there.
    for (int32_t size = 1; size <= 4 && size <= position; ++size) {
        const int32_t start = position - size;
        const uint8_t byte = buffer[start];
        if ((byte & 0xC0) != 0x80) {
            char32_t value;
            if (decodeStrict(value, buffer, position, start) != position)
                return -1;
            codePoint = value;
            return start;
        }
    }
    return -1;
}

P<CUTF8CharEncoding>& getUTF8CharEncoding() {
    static char key;
    return CGlobalObjFactory::access<CUTF8CharEncoding>(&key, &createDefault<CUTF8CharEncoding>);
}

} // namespace tessel
