#pragma once

#include "tessel/CObject.h"
#include "tessel/ICharEncoding.h"

namespace tessel {

// What the encodings share: counting characters, finding boundaries and decoding in
// batches, all written over the per-encoding character operations.
class CCharEncodingBase : public CObject, public virtual ICharEncoding {
public:
    int32_t countChars(const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    int32_t getCharOffset(const uint8_t* buffer, int32_t byteLength, int32_t index) override;
    int32_t findCharStart(const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    int32_t getCharSize(const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    int32_t decode(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    int32_t findPrevCharStart(const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    int32_t decodeBackward(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) override;
    int32_t decodeMany(char32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* buffer,
                       int32_t byteLength, int32_t position, int32_t* positions) override;
    int32_t decodeManyBackward(char32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* buffer,
                               int32_t byteLength, int32_t position, int32_t* positions) override;

protected:
    // Bytes skipped at a time over invalid data (one code unit).
    virtual int32_t getUnitSize() { return 1; }
};

} // namespace tessel
