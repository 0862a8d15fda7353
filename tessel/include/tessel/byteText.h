#pragma once

#include "tessel/IMemoryBlock.h"
#include "tessel/IMemoryManager.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// Two lower-case hexadecimal digits a byte, high nibble first.
String encodeHex(const unsigned char* data, int length);
// Writes the bytes of the hexadecimal text (either case; an odd last digit is ignored)
// into the block from the offset on, setting its size to offset + bytes. A character
// that is no hexadecimal digit raises CParseError "Error parsing hex data.", leaving
// the bytes before it written.
void decodeHex(const String& text, IMemoryBlock* block, int offset);
// Standard Base64 (RFC 4648) with "=" padding and no line breaks.
String encodeBase64(const unsigned char* data, int length);
// The bytes of Base64 text, in a block from the manager when one is given. White space
// is skipped; any other character outside the alphabet raises CParseError. A last group
// of fewer than four characters is ignored; "=" as third character ends a group after
// one byte, as fourth after two.
P<IMemoryBlock> decodeBase64(const char* text, int length, IMemoryManager* manager = nullptr);

} // namespace tessel
