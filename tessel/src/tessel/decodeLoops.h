#pragma once

#include <cstdint>

// The loops UTF-8 and UTF-16 share over a one-character decoder; `Step` is the code unit's
// size, by which the loops move past a place that starts no character.
namespace tessel::decodeLoops {

// The character at or after the position, passing over places that start none; the
// position behind it, -1 when there is none.
template <int32_t Step, class DecodeAt>
int32_t decodeResyncing(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position,
                        DecodeAt decodeAt) {
    if (position < 0)
        return -1;
    for (; position < byteLength; position += Step) {
        const int32_t behind = decodeAt(codePoint, buffer, byteLength, position);
        if (behind >= 0)
            return behind;
    }
    return -1;
}

// The characters from the position on; `plainRun` counts the characters of one unit each
// that start there, so that runs of them are counted without decoding.
template <int32_t Step, class PlainRun, class DecodeAt>
int32_t countChars(const uint8_t* buffer, int32_t byteLength, int32_t position, PlainRun plainRun, DecodeAt decodeAt) {
    if (position < 0)
        return 0;
    int32_t count = 0;
    while (position < byteLength) {
        const int32_t run = plainRun(buffer, byteLength, position);
        if (run > 0) {
            position += Step * run;
            count += run;
            continue;
        }
        char32_t codePoint;
        const int32_t behind = decodeAt(codePoint, buffer, byteLength, position);
        if (behind < 0) {
            position += Step;
            continue;
        }
        position = behind;
        ++count;
    }
    return count;
}

// Up to `maxCount` characters from the position on, with where each began when asked; the
// position behind the last one.
template <int32_t Step, class DecodeAt>
int32_t decodeMany(char32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* buffer, int32_t byteLength,
                   int32_t position, int32_t* positions, DecodeAt decodeAt) {
    count = 0;
    if (position < 0)
        return position;
    int32_t last = position;
    for (int32_t at = position; count < maxCount && at < byteLength;) {
        char32_t codePoint;
        const int32_t behind = decodeAt(codePoint, buffer, byteLength, at);
        if (behind < 0) {
            at += Step;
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

} // namespace tessel::decodeLoops
