#include "uriText.h"

#include "tessel/CStringCharReader.h"
#include "tessel/stringConv.h"

namespace tessel::uriText {

std::u32string codePoints(const String& text) {
    std::u32string result;
    if (text->isNull())
        return result;
    const int32_t length = text->getLength();
    result.reserve(static_cast<size_t>(length));
    // The reader decodes in batches, not with a call per character.
    CStringCharReader reader(text.get());
    char32_t codePoint;
    while (static_cast<int32_t>(result.size()) < length && reader.next(codePoint))
        result.push_back(codePoint);
    return result;
}

String wideString(const std::u32string& text) {
    std::u16string units;
    units.reserve(text.size());
    for (char32_t c : text) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            units.push_back(char16_t(0xD800 + (c >> 10)));
            units.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(c > 0x10FFFF ? char16_t(0xFFFD) : char16_t(c));
        }
    }
    return fromWChar(units.c_str(), static_cast<int32_t>(units.size()));
}

String sameOrNew(const String& original, const std::u32string& originalCodePoints, const std::u32string& text) {
    if (!original->isNull() && originalCodePoints == text)
        return original;
    return wideString(text);
}

} // namespace tessel::uriText
