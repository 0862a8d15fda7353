#pragma once

#include "tessel/CCharEncodingBase.h"
#include "tessel/P.h"

namespace tessel {

// Windows-1252 code page, read and written through one fixed table whatever the locale.
class CCPCharEncoding : public CCharEncodingBase {
public:
    int32_t getID() override;
    const char* getName() override;
    int32_t getMaxCharSize() override;
    int32_t encode(char32_t codePoint, uint8_t* buffer, int32_t bufferSize, int32_t position) override;
    int32_t getEncodedSize(char32_t codePoint) override;
    int32_t getTerminatedByteLength(const uint8_t* buffer) override;
    int32_t decodeStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    bool canDecodeBackward() override;
    int32_t decodeBackwardStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                 int32_t position) override;
    int32_t countChars(const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    int32_t getCharOffset(const uint8_t* buffer, int32_t byteLength, int32_t index) override;
    // Reading backwards is not possible here: these raise CMethodNotImplementedError.
    int32_t findPrevCharStart(const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    int32_t decodeBackward(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    int32_t decodeManyBackward(char32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* buffer,
                               int32_t byteLength, int32_t position, int32_t* positions) override;

    // The character a byte stands for, and the byte of a character (-1 when it has none).
    static char32_t byteToChar(uint8_t byte);
    static int byteOfChar(char32_t codePoint);
};

// The process-wide instance.
P<CCPCharEncoding>& getCPCharEncoding();

} // namespace tessel
