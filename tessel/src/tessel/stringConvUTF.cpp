#include "tessel/stringConv.h"

#include "tessel/CException.h"

#include <cstring>
#include <limits>

namespace tessel {

namespace {

// Size of the well-formed UTF-8 sequence at pos (RFC 3629), 0 when there is none.
size_t wellFormedUTF8(const uint8_t* data, size_t length, size_t pos, char32_t& codePoint) {
    const uint8_t lead = data[pos];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t size;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    if (length - pos < size)
        return 0;
    for (size_t i = 1; i < size; ++i) {
        const uint8_t byte = data[pos + i];
        if (byte < low || byte > high)
            return 0;
        low = 0x80;
        high = 0xBF;
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return size;
}

// Position behind the next character, skipping bytes that begin none; `length` at the end.
size_t nextUTF8(const uint8_t* data, size_t length, size_t pos, char32_t& codePoint, bool& found) {
    for (found = false; pos < length; ++pos) {
        if (const size_t size = wellFormedUTF8(data, length, pos, codePoint)) {
            found = true;
            return pos + size;
        }
    }
    return length;
}

uint16_t unitAt(const uint8_t* data, size_t pos) {
    uint16_t unit;
    std::memcpy(&unit, data + pos, 2);
    return unit;
}

size_t nextUTF16(const uint8_t* data, size_t length, size_t pos, char32_t& codePoint, bool& found) {
    found = false;
    while (length >= 2 && pos <= length - 2) {
        const uint16_t unit = unitAt(data, pos);
        if (unit < 0xD800 || unit > 0xDFFF) {
            codePoint = unit;
            found = true;
            return pos + 2;
        }
        if (unit <= 0xDBFF && length >= 4 && pos <= length - 4) {
            const uint16_t low = unitAt(data, pos + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                codePoint = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (low - 0xDC00);
                found = true;
                return pos + 4;
            }
        }
        pos += 2;
    }
    return length;
}

size_t putUTF8(char32_t codePoint, uint8_t* out) {
    if (codePoint < 0x80) {
        out[0] = uint8_t(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = uint8_t(0xC0 | (codePoint >> 6));
        out[1] = uint8_t(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = uint8_t(0xE0 | (codePoint >> 12));
        out[1] = uint8_t(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = uint8_t(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = uint8_t(0xF0 | (codePoint >> 18));
    out[1] = uint8_t(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = uint8_t(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = uint8_t(0x80 | (codePoint & 0x3F));
    return 4;
}

size_t putUTF16(char32_t codePoint, uint8_t* out) {
    uint16_t units[2];
    size_t count = 1;
    if (codePoint >= 0x10000) {
        units[0] = uint16_t(0xD800 | ((codePoint - 0x10000) >> 10));
        units[1] = uint16_t(0xDC00 | (codePoint & 0x3FF));
        count = 2;
    } else {
        units[0] = uint16_t(codePoint);
    }
    std::memcpy(out, units, count * 2);
    return count * 2;
}

// Two passes over the input: measure, then write into one exactly sized buffer.
void wideToUTF8(const uint8_t* data, size_t length, std::string& out) {
    size_t size = 0;
    char32_t codePoint;
    bool found;
    for (size_t pos = nextUTF16(data, length, 0, codePoint, found); found;
         pos = nextUTF16(data, length, pos, codePoint, found))
        size += size_t(utf8EncodedLength(codePoint));
    out.resize(size);
    uint8_t* target = reinterpret_cast<uint8_t*>(out.data());
    for (size_t pos = nextUTF16(data, length, 0, codePoint, found); found;
         pos = nextUTF16(data, length, pos, codePoint, found))
        target += putUTF8(codePoint, target);
}

void utf8ToWide(const uint8_t* data, size_t length, std::u16string& out) {
    size_t size = 0;
    char32_t codePoint;
    bool found;
    for (size_t pos = nextUTF8(data, length, 0, codePoint, found); found;
         pos = nextUTF8(data, length, pos, codePoint, found))
        size += codePoint >= 0x10000 ? 2 : 1;
    out.resize(size);
    uint8_t* target = reinterpret_cast<uint8_t*>(out.data());
    for (size_t pos = nextUTF8(data, length, 0, codePoint, found); found;
         pos = nextUTF8(data, length, pos, codePoint, found))
        target += putUTF16(codePoint, target);
}

void checkResultSize(size_t byteLength, const char* method) {
    if (byteLength > size_t(std::numeric_limits<int32_t>::max()))
        throw CInvalidArgError(String("text too long"), String(method));
}

} // namespace

int32_t utf8Decode(char32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t position) {
    if (!data || position < 0 || byteLength < 0 || position >= byteLength)
        return -1;
    bool found;
    const size_t next = nextUTF8(data, size_t(byteLength), size_t(position), codePoint, found);
    return found ? int32_t(next) : -1;
}

int32_t utf8Encode(char32_t codePoint, uint8_t* buffer, int32_t bufferSize, int32_t position) {
    const int32_t size = utf8EncodedLength(codePoint);
    if (size == 0 || !buffer || position < 0 || bufferSize - position < size)
        return position;
    return position + int32_t(putUTF8(codePoint, buffer + position));
}

int32_t utf8EncodedLength(char32_t codePoint) {
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return codePoint <= 0x10FFFF ? 4 : 0;
}

int32_t utf16Decode(char32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t position) {
    if (!data || position < 0 || byteLength < 0 || position >= byteLength)
        return -1;
    bool found;
    const size_t next = nextUTF16(data, size_t(byteLength), size_t(position), codePoint, found);
    return found ? int32_t(next) : -1;
}

int32_t utf16Encode(char32_t codePoint, uint8_t* buffer, int32_t bufferSize, int32_t position) {
    const int32_t size = utf16EncodedLength(codePoint);
    if (size == 0 || !buffer || position < 0 || bufferSize - position < size)
        return position;
    return position + int32_t(putUTF16(codePoint, buffer + position));
}

int32_t utf16EncodedLength(char32_t codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        return 0;
    if (codePoint < 0x10000)
        return 2;
    return codePoint <= 0x10FFFF ? 4 : 0;
}

std::string utf8StringFromWide(const std::u16string& text) {
    std::string out;
    wideToUTF8(reinterpret_cast<const uint8_t*>(text.data()), text.size() * 2, out);
    return out;
}

std::unique_ptr<char[]> utf8FromWide(const char16_t* text, int32_t byteLength, int32_t& resultByteLength) {
    size_t length = 0;
    if (text)
        length = byteLength >= 0 ? size_t(byteLength) : std::char_traits<char16_t>::length(text) * 2;
    std::string converted;
    wideToUTF8(reinterpret_cast<const uint8_t*>(text), length, converted);
    checkResultSize(converted.size(), "utf8FromWide");
    std::unique_ptr<char[]> buffer(new char[converted.size() + 1]);
    std::memcpy(buffer.get(), converted.c_str(), converted.size() + 1);
    resultByteLength = int32_t(converted.size());
    return buffer;
}

std::u16string wideStringFromUTF8(const std::string& text) {
    std::u16string out;
    utf8ToWide(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out);
    return out;
}

std::unique_ptr<char16_t[]> wideFromUTF8(const char* text, int32_t byteLength, int32_t& resultByteLength) {
    size_t length = 0;
    if (text)
        length = byteLength >= 0 ? size_t(byteLength) : std::strlen(text);
    std::u16string converted;
    utf8ToWide(reinterpret_cast<const uint8_t*>(text), length, converted);
    checkResultSize(converted.size() * 2, "wideFromUTF8");
    std::unique_ptr<char16_t[]> buffer(new char16_t[converted.size() + 1]);
    std::memcpy(buffer.get(), converted.c_str(), (converted.size() + 1) * 2);
    resultByteLength = int32_t(converted.size() * 2);
    return buffer;
}

} // namespace tessel
