#pragma once

#include <cstdint>

namespace tessel {

// Single UTF-8 sequences on plain byte buffers, strict: a sequence that is cut off, has a
// byte that is no continuation byte, is longer than needed (overlong), stands for a
// surrogate or for a value above U+10FFFF does not decode.

// 1 for 0x00-0x7F, 2 for 0xC0-0xDF, 3 for 0xE0-0xEF, 4 for 0xF0-0xF7; -1 for a byte that
// begins no sequence (0x80-0xBF, 0xF8-0xFF).
int32_t utf8SequenceLength(uint8_t lead);

// The sequence at `start` of `length` bytes: its code point, and the index behind it;
// -1 when no valid sequence starts there.
int32_t utf8DecodeSequence(const uint8_t* data, int32_t length, int32_t start, char32_t& codePoint);

// Writes one code point into a buffer of at least four bytes and answers the byte count
// (1 to 4). A surrogate or a value above U+10FFFF is written as U+FFFD.
int32_t utf8EncodeSequence(char32_t codePoint, uint8_t* buffer);

} // namespace tessel
