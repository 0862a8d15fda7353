#pragma once

#include "tessel/CCharEncodingBase.h"
#include "tessel/P.h"

namespace tessel {

// UTF-8, lenient: overlong forms and encoded surrogates are read as their values; only a
// 0xC0 lead, bad continuation bytes and values above U+10FFFF are refused.
class CUTF8CharEncoding : public CCharEncodingBase {
public:
    int32_t getID() override;
    const char* getName() override;
    int32_t getMaxCharSize() override;
    int32_t encode(char32_t codePoint, uint8_t* buffer, int32_t bufferSize, int32_t position) override;
    int32_t getEncodedSize(char32_t codePoint) override;
    int32_t getTerminatedByteLength(const uint8_t* buffer) override;
    int32_t decodeStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    // As the base's, without a virtual call per character.
    int32_t decode(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    int32_t countChars(const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    int32_t decodeMany(char32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* buffer,
                       int32_t byteLength, int32_t position, int32_t* positions) override;
    bool canDecodeBackward() override;
    int32_t decodeBackwardStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                 int32_t position) override;
};

// The process-wide instance.
P<CUTF8CharEncoding>& getUTF8CharEncoding();

} // namespace tessel
