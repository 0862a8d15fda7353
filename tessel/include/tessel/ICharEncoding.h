#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// How the bytes of a text map to characters (code points). One stateless object per
// encoding exists per process; every string object holds a reference to its own.
// Buffers are byte pointers with a byte length; positions are byte offsets into them.
// Operations that find nothing, or no valid character, answer -1.
class ICharEncoding : public virtual IBase {
public:
    // Identifiers: four letters in memory order.
    static constexpr int32_t CODEPAGE_ID = 0x47504443; // "CDPG"
    static constexpr int32_t LATIN1_ID = 0x3154414C;   // "LAT1"
    static constexpr int32_t UTF8_ID = 0x38465455;     // "UTF8"
    static constexpr int32_t UTF16_ID = 0x36314655;    // "UF16"
    static constexpr int32_t UTF32_ID = 0x32334655;    // "UF32"

    virtual int32_t getID() = 0;
    // Static text; never freed.
    virtual const char* getName() = 0;
    virtual int32_t getMaxCharSize() = 0;
    // Writes the character at `position` and answers the position behind it; writes nothing
    // and answers `position` when the character cannot be encoded or does not fit.
    virtual int32_t encode(char32_t codePoint, uint8_t* buffer, int32_t bufferSize, int32_t position) = 0;
    // Bytes `encode` writes for the character; 0 when the encoding cannot represent it.
    virtual int32_t getEncodedSize(char32_t codePoint) = 0;
    // Size of the valid character at `position`, -1 when there is none.
    virtual int32_t getCharSize(const uint8_t* buffer, int32_t byteLength, int32_t position) = 0;
    // Valid characters from `position` to the end; invalid bytes are skipped, not counted.
    virtual int32_t countChars(const uint8_t* buffer, int32_t byteLength, int32_t position) = 0;
    // Bytes before the first terminator unit.
    virtual int32_t getTerminatedByteLength(const uint8_t* buffer) = 0;
    // Byte offset of the character with the given index, -1 when the text is shorter.
    virtual int32_t getCharOffset(const uint8_t* buffer, int32_t byteLength, int32_t index) = 0;
    // First position at or after `position` where a valid character starts.
    virtual int32_t findCharStart(const uint8_t* buffer, int32_t byteLength, int32_t position) = 0;
    // Decodes the character at `position` and answers the position behind it.
    virtual int32_t decodeStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) = 0;
    // As decodeStrict, passing over invalid bytes; -1 only at the end.
    virtual int32_t decode(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength, int32_t position) = 0;
    virtual bool canDecodeBackward() = 0;
    // Start of the last valid character that ends at or before `position`.
    virtual int32_t findPrevCharStart(const uint8_t* buffer, int32_t byteLength, int32_t position) = 0;
    // Decodes the character that ends exactly at `position` and answers its start.
    virtual int32_t decodeBackwardStrict(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                         int32_t position) = 0;
    // As decodeBackwardStrict, passing backwards over invalid bytes; -1 at the start.
    virtual int32_t decodeBackward(char32_t& codePoint, const uint8_t* buffer, int32_t byteLength,
                                   int32_t position) = 0;
    // Decodes up to maxCount characters forwards; positions (optional) receives each start.
    // Answers the position behind the last character (position itself when none was).
    virtual int32_t decodeMany(char32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* buffer,
                               int32_t byteLength, int32_t position, int32_t* positions) = 0;
    // Decodes up to maxCount characters backwards, the nearest first; answers the start of
    // the last one decoded (position itself when none was).
    virtual int32_t decodeManyBackward(char32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* buffer,
                                       int32_t byteLength, int32_t position, int32_t* positions) = 0;
};

} // namespace tessel
