#include "tessel/byteText.h"

#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <limits>
#include <string>

namespace tessel {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kNotInAlphabet = 255;
constexpr uint8_t kPadding = 254;
constexpr uint8_t kSpace = 253;

int hexValue(char32_t c) {
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    return -1;
}

struct Base64Table {
    uint8_t values[256];
    Base64Table() {
        for (uint8_t& value : values)
            value = kNotInAlphabet;
        for (int i = 0; i < 64; ++i)
            values[uint8_t(kBase64Alphabet[i])] = uint8_t(i);
        values[uint8_t('=')] = kPadding;
        for (char c : {' ', '\t', '\r', '\n', '\f', '\v'})
            values[uint8_t(c)] = kSpace;
    }
};

const Base64Table& base64Table() {
    static const Base64Table table;
    return table;
}

} // namespace

String encodeHex(const unsigned char* data, int length) {
    if (length < 0 || (length > 0 && !data))
        throw CInvalidArgError(String(u"data"), String(u"encodeHex"));
    if (length > std::numeric_limits<int32_t>::max() / 2)
        throw CInvalidArgError(String(u"length"), String(u"encodeHex"));
    std::string text;
    text.reserve(size_t(length) * 2);
    for (int i = 0; i < length; ++i) {
        text += kHexDigits[data[i] >> 4];
        text += kHexDigits[data[i] & 15];
    }
    return fromCodePage(text.data(), int32_t(text.size()));
}

void decodeHex(const String& text, IMemoryBlock* block, int offset) {
    if (!block)
        throw CInvalidArgError(String(u"block"), String(u"decodeHex"));
    const int32_t count = text->getLength() / 2;
    if (offset < 0 || offset > std::numeric_limits<int32_t>::max() - count)
        throw CInvalidArgError(String(u"offset"), String(u"decodeHex"));
    block->setSize(offset + count);
    uint8_t* data = block->getData();
    IString::Position pos = IString::START;
    for (int32_t i = 0; i < count; ++i) {
        const int high = hexValue(text->next(pos));
        const int low = hexValue(text->next(pos));
        if (high < 0 || low < 0)
            throw CParseError(String(u"Error parsing hex data."));
        data[offset + i] = uint8_t(high << 4 | low);
    }
}

String encodeBase64(const unsigned char* data, int length) {
    if (length < 0 || (length > 0 && !data))
        throw CInvalidArgError(String(u"data"), String(u"encodeBase64"));
    if (length / 3 >= std::numeric_limits<int32_t>::max() / 4)
        throw CInvalidArgError(String(u"length"), String(u"encodeBase64"));
    std::string text;
    text.reserve((size_t(length) + 2) / 3 * 4);
    for (int i = 0; i < length; i += 3) {
        const int left = length - i;
        const uint32_t group = uint32_t(data[i]) << 16 | (left > 1 ? uint32_t(data[i + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(data[i + 2]) : 0);
        text += kBase64Alphabet[group >> 18];
        text += kBase64Alphabet[(group >> 12) & 63];
        text += left > 1 ? kBase64Alphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kBase64Alphabet[group & 63] : '=';
    }
    return fromCodePage(text.data(), int32_t(text.size()));
}

P<IMemoryBlock> decodeBase64(const char* text, int length, IMemoryManager* manager) {
    if (length < 0 || (length > 0 && !text))
        throw CInvalidArgError(String(u"text"), String(u"decodeBase64"));
    const Base64Table& table = base64Table();
    const uint8_t* in = reinterpret_cast<const uint8_t*>(text);
    // Each character is checked first, so bad input is refused before anything is written.
    int64_t symbols = 0;
    for (int i = 0; i < length; ++i) {
        const uint8_t value = table.values[in[i]];
        if (value == kNotInAlphabet)
            throw CParseError(String(u"Error parsing Base64 data."));
        symbols += value != kSpace;
    }
    const int32_t groups = int32_t(symbols / 4);
    P<IMemoryBlock> block = manager ? manager->allocate(3 * groups) : P<IMemoryBlock>(make<CMemoryBlock>(3 * groups));
    uint8_t* out = block->getData();
    // Groups follow one another without gaps, also after a padded group; white space may
    // sit anywhere between the characters.
    int32_t size = 0;
    int i = 0;
    for (int32_t g = 0; g < groups; ++g) {
        uint8_t c[4];
        if (i + 4 <= length && (table.values[in[i]] | table.values[in[i + 1]] | table.values[in[i + 2]] |
                                table.values[in[i + 3]]) < 64) {
            const uint32_t group = uint32_t(table.values[in[i]]) << 18 | uint32_t(table.values[in[i + 1]]) << 12 |
                                   uint32_t(table.values[in[i + 2]]) << 6 | table.values[in[i + 3]];
            out[size] = uint8_t(group >> 16);
            out[size + 1] = uint8_t(group >> 8);
            out[size + 2] = uint8_t(group);
            size += 3;
            i += 4;
            continue;
        }
        for (int k = 0; k < 4; ++i) {
            const uint8_t value = table.values[in[i]];
            if (value != kSpace)
                c[k++] = value;
        }
        if (c[0] == kPadding || c[1] == kPadding)
            throw CParseError(String(u"Error parsing Base64 data."));
        out[size++] = uint8_t(c[0] << 2 | (c[1] >> 4 & 3));
        if (c[2] == kPadding)
            continue;
        out[size++] = uint8_t(c[1] << 4 | (c[2] >> 2 & 15));
        if (c[3] == kPadding)
            continue;
        out[size++] = uint8_t(c[2] << 6 | c[3]);
    }
    block->setSize(size);
    return block;
}

} // namespace tessel
