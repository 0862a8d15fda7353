#include "tessel/CUTF32CharEncoding.h"

#include "tessel/CGlobalObjFactory.h"

#include <cstring>

namespace tessel {

namespace {

char32_t valueAt(const uint8_t* buffer, int32_t position) {
    char32_t value;
    std::memcpy(&value, buffer + position, sizeof value);
    return value;
}

} // namespace

int32_t CUTF32CharEncoding::getID() {
    return UTF32_ID;
}

const char* CUTF32CharEncoding::getName() {
    return "UTF-32";
}

int32_t CUTF32CharEncoding::getMaxCharSize() {
    return 4;
}

int32_t CUTF32CharEncoding::getUnitSize() {
    return 4;
}

int32_t CUTF32CharEncoding::getEncodedSize(char32_t) {
    return 4;
}

int32_t CUTF32CharEncoding::encode(char32_t codePoint, uint8_t* buffer, int32_t bufferSize, int32_t position) {
    if (position < 0 || position > bufferSize - 4)
        return position;
    std::memcpy(buffer + position, &codePoint, sizeof codePoint);
    return position + 4;
}

int32_t CUTF32CharEncoding::getTerminatedByteLength(const uint8_t* buffer) {
    int32_t position = 0;
    while (valueAt(buffer, position) != 0)
        position += 4;
    return position;
}

int32_t CUTF32CharEncoding::decodeStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                         int32_t position) {
    if (position < 0 || position > byteLength - 4)
        return -1;
    codePoint = valueAt(buffer, position);
    return position + 4;
}

int32_t CUTF32CharEncoding::countChars(const uint8_t*, int32_t byteLength, int32_t position) {
    return position < 0 || position >= byteLength ? 0 : (byteLength - position) / 4;
}

int32_t CUTF32CharEncoding::getCharOffset(const uint8_t*, int32_t byteLength, int32_t index) {
    if (index < 0 || index > byteLength / 4)
        return -1;
    return index * 4;
}

bool CUTF32CharEncoding::canDecodeBackward() {
    return true;
}

int32_t CUTF32CharEncoding::decodeBackwardStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                                 int32_t position) {
    if (position < 4 || position > byteLength)
        return -1;
    codePoint = valueAt(buffer, position - 4);
    return position - 4;
}

P<CUTF32CharEncoding>& getUTF32CharEncoding() {
    static char key;
    return CGlobalObjFactory::access<CUTF32CharEncoding>(&key, &createDefault<CUTF32CharEncoding>);
}

} // namespace tessel
