#include "tessel/utf8Offset.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

namespace tessel {

namespace {

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

int32_t utf8OffsetToCharIndex(const String& utf8Text, const String& wideText, int32_t byteOffset) {
    (void)utf8Text;
    if (byteOffset == 0)
        return 0;
    String wide = toWChar(wideText);
    const char16_t* units = static_cast<const char16_t*>(static_cast<const void*>(wide->getData()));
    const int32_t length = wide->getByteLength() / 2;
    int64_t total = 0;
    for (int32_t i = 0; i < length; ++i) {
        char16_t unit = units[i];
        if (isHighSurrogate(unit)) {
            // Its bytes are counted with the low half that completes it.
            continue;
        }
        if (isLowSurrogate(unit)) {
            if (i > 0 && isHighSurrogate(units[i - 1]))
                total += 4;
        } else {
            total += utf8EncodedLength(unit);
        }
        if (total == byteOffset)
            return i + 1;
        if (total > byteOffset)
            return -1;
    }
    return -1;
}

} // namespace tessel
