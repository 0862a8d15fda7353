#include "tessel/CCharEncodingBase.h"

namespace tessel {

int32_t CCharEncodingBase::getCharSize(const uint8_t* buffer, int32_t byteLength, int32_t position) {
    char32_t codePoint;
    int32_t behind = decodeStrict(codePoint, buffer, byteLength, position);
    return behind < 0 ? -1 : behind - position;
}

int32_t CCharEncodingBase::countChars(const uint8_t* buffer, int32_t byteLength, int32_t position) {
    if (position < 0)
        return 0;
    int32_t count = 0;
    while (position < byteLength) {
        int32_t size = getCharSize(buffer, byteLength, position);
        if (size < 0) {
            position = findCharStart(buffer, byteLength, position);
            if (position < 0)
                break;
            size = getCharSize(buffer, byteLength, position);
        }
        position += size;
        ++count;
    }
    return count;
}

int32_t CCharEncodingBase::getCharOffset(const uint8_t* buffer, int32_t byteLength, int32_t index) {
    if (index < 0)
        return -1;
    int32_t position = 0;
    for (int32_t i = 0; i < index; ++i) {
        char32_t codePoint;
        position = decode(codePoint, buffer, byteLength, position);
        if (position < 0)
            return -1;
    }
    return position;
}

int32_t CCharEncodingBase::findCharStart(const uint8_t* buffer, int32_t byteLength, int32_t position) {
    if (position < 0)
        return -1;
    const int32_t unit = getUnitSize();
    for (; position < byteLength; position += unit) {
        if (getCharSize(buffer, byteLength, position) > 0)
            return position;
    }
    return -1;
}

int32_t CCharEncodingBase::decode(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) {
    if (position < 0)
        return -1;
    const int32_t unit = getUnitSize();
    for (; position < byteLength; position += unit) {
        int32_t behind = decodeStrict(codePoint, buffer, byteLength, position);
        if (behind >= 0)
            return behind;
    }
    return -1;
}

int32_t CCharEncodingBase::findPrevCharStart(const uint8_t* buffer, int32_t byteLength, int32_t position) {
    char32_t codePoint;
    return decodeBackward(codePoint, buffer, byteLength, position);
}

int32_t CCharEncodingBase::decodeBackward(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                          int32_t position) {
    if (position > byteLength)
        return -1;
    const int32_t unit = getUnitSize();
    for (; position >= unit; position -= unit) {
        int32_t start = decodeBackwardStrict(codePoint, buffer, byteLength, position);
        if (start >= 0)
            return start;
    }
    return -1;
}

int32_t CCharEncodingBase::decodeMany(char32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* buffer,
                                      int32_t byteLength, int32_t position, int32_t* positions) {
    count = 0;
    if (position < 0)
        return position;
    const int32_t unit = getUnitSize();
    int32_t last = position;
    for (int32_t at = position; count < maxCount && at < byteLength;) {
        char32_t codePoint;
        int32_t behind = decodeStrict(codePoint, buffer, byteLength, at);
        if (behind < 0) {
            at += unit;
            continue;
        }
        codePoints[count] = codePoint;
        if (positions)
            positions[count] = at;
        ++count;
        at = last = behind;
    }
    return last;
}

int32_t CCharEncodingBase::decodeManyBackward(char32_t* codePoints, int32_t maxCount, int32_t& count,
                                              const uint8_t* buffer, int32_t byteLength, int32_t position,
                                              int32_t* positions) {
    count = 0;
    while (count < maxCount) {
        char32_t codePoint;
        int32_t start = decodeBackward(codePoint, buffer, byteLength, position);
        if (start < 0)
            break;
        codePoints[count] = codePoint;
        if (positions)
            positions[count] = start;
        ++count;
        position = start;
    }
    return position;
}

} // namespace tessel
