#include "tessel/utf8Sequence.h"

#include "tessel/stringConv.h"

namespace tessel {

int32_t utf8SequenceLength(uint8_t lead) {
    if (lead < 0x80)
        return 1;
    if (lead < 0xC0)
        return -1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    return -1;
}

int32_t utf8DecodeSequence(const uint8_t* data, int32_t length, int32_t start, char32_t& codePoint) {
    if (!data || start < 0 || start >= length)
        return -1;
    const int32_t n = utf8SequenceLength(data[start]);
    if (n < 0 || n > length - start)
        return -1;
    static constexpr uint8_t kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // The smallest value each length may carry; anything below is an overlong form.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t value = data[start] & kLeadMask[n];
    for (int32_t i = 1; i < n; ++i) {
        const uint8_t byte = data[start + i];
        if ((byte & 0xC0) != 0x80)
            return -1;
        value = (value << 6) | (byte & 0x3F);
    }
    if (value < kMinimum[n] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return -1;
    codePoint = value;
    return start + n;
}

int32_t utf8EncodeSequence(char32_t codePoint, uint8_t* buffer) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = 0xFFFD;
    return utf8Encode(codePoint, buffer, 4, 0);
}

} // namespace tessel
