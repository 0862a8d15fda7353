#pragma once

#include "tessel/ICharEncoding.h"
#include "tessel/IString.h"

#include <cstdint>

namespace tessel {

// Reads the characters of a text in batches of up to 16 code points, forwards or
// backwards, so that one call on the encoding serves many characters. A plain value
// that lives on the stack of the operation using it; the text and its encoding must
// outlive it.
class CStringCharReader {
public:
    static constexpr int kBatch = 16;

    // A string object, from the start (forwards) or the end (backwards), or from `start`.
    explicit CStringCharReader(IString* text, bool forward = true);
    CStringCharReader(IString* text, const IString::Position& start, bool forward = true);
    // A narrow text read as Latin-1; length -1 means zero-terminated.
    explicit CStringCharReader(const char* text, int32_t length = -1, bool forward = true);
    // A UTF-16 text; length in units, -1 means zero-terminated.
    explicit CStringCharReader(const char16_t* text, int32_t length = -1, bool forward = true);
    // A UTF-32 text; length in code points, -1 means zero-terminated.
    explicit CStringCharReader(const char32_t* text, int32_t length, bool forward = true);
    // A single character.
    explicit CStringCharReader(char32_t character, bool forward = true);
    CStringCharReader(const CStringCharReader&) = delete;
    CStringCharReader& operator=(const CStringCharReader&) = delete;

    // The next character and where it starts; false at the end.
    bool next(char32_t& codePoint, IString::Position* where = nullptr);
    // Whether another character follows, without taking it.
    bool hasMore();
    // Behind the last character read (forwards) or at its start (backwards); the start
    // position until something is read.
    IString::Position getPosition();
    // Moves to another position of the same text.
    void reset(const IString::Position& start);

    // The text's length in characters, counted on first request.
    int32_t getLength();
    int32_t getByteLength() const { return m_byteLength; }
    const uint8_t* getData() const { return m_data; }
    ICharEncoding* getEncoding() const { return m_encoding; }
    bool isForward() const { return m_forward; }

private:
    void init(const uint8_t* data, int32_t byteLength, ICharEncoding* encoding, int32_t length, bool forward);
    bool refill();

    const uint8_t* m_data = nullptr;
    int32_t m_byteLength = 0;
    ICharEncoding* m_encoding = nullptr;
    bool m_forward = true;
    int32_t m_length = -1;
    int32_t m_remaining = -1;
    char32_t m_codePoints[kBatch];
    IString::Position m_positions[kBatch];
    int32_t m_index = 0;
    int32_t m_count = 0;
    IString::Position m_position{0, 0};
    IString::Position m_current{0, 0};
    char32_t m_single = 0;
};

} // namespace tessel
