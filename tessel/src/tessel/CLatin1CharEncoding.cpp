#include "tessel/CLatin1CharEncoding.h"

#include "tessel/CGlobalObjFactory.h"

#include <cstring>

namespace tessel {

int32_t CLatin1CharEncoding::getID() {
    return LATIN1_ID;
}

const char* CLatin1CharEncoding::getName() {
    return "Latin-1";
}

int32_t CLatin1CharEncoding::getMaxCharSize() {
    return 1;
}

int32_t CLatin1CharEncoding::getEncodedSize(char32_t) {
    return 1;
}

int32_t CLatin1CharEncoding::encode(char32_t codePoint, uint8_t* buffer, int32_t bufferSize, int32_t position) {
    if (position < 0 || position >= bufferSize)
        return position;
    buffer[position] = codePoint <= 0xFF ? static_cast<uint8_t>(codePoint) : '?';
    return position + 1;
}

int32_t CLatin1CharEncoding::getTerminatedByteLength(const uint8_t* buffer) {
    return static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(buffer)));
}

int32_t CLatin1CharEncoding::decodeStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                          int32_t position) {
    if (position < 0 || position >= byteLength)
        return -1;
    codePoint = buffer[position];
    return position + 1;
}

int32_t CLatin1CharEncoding::countChars(const uint8_t*, int32_t byteLength, int32_t position) {
    return position < 0 || position >= byteLength ? 0 : byteLength - position;
}

int32_t CLatin1CharEncoding::getCharOffset(const uint8_t*, int32_t byteLength, int32_t index) {
    return index < 0 || index > byteLength ? -1 : index;
}

bool CLatin1CharEncoding::canDecodeBackward() {
    return true;
}

int32_t CLatin1CharEncoding::decodeBackwardStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                                  int32_t position) {
    if (position < 1 || position > byteLength)
        return -1;
    codePoint = buffer[position - 1];
    return position - 1;
}

P<CLatin1CharEncoding>& getLatin1CharEncoding() {
    static char key;
    return CGlobalObjFactory::access<CLatin1CharEncoding>(&key, &createDefault<CLatin1CharEncoding>);
}

} // namespace tessel
