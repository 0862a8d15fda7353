#include "tessel/CBitWriter.h"
#include "tessel/CException.h"
#include "tessel/CFileCorruptedError.h"
#include "tessel/CLZWDecoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tessel;

namespace {

// Codes packed least significant bit first, each with its own width, as GIF stores them.
std::vector<uint8_t> pack(const std::vector<std::pair<int, int>>& codes) {
    std::vector<uint8_t> bytes;
    uint64_t bits = 0;
    int count = 0;
    for (const auto& [code, width] : codes) {
        bits |= uint64_t(code) << count;
        count += width;
        while (count >= 8) {
            bytes.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0)
        bytes.push_back(uint8_t(bits));
    return bytes;
}

struct Decoded {
    std::vector<int> symbols;
    int32_t count = 0;
};

Decoded decodeAll(CLZWDecoder& decoder, const std::vector<uint8_t>& data, int outputBits = 8,
                  P<CBitWriter>* keep = nullptr) {
    P<CBitWriter> output = make<CBitWriter>(CBitReader::kMostSignificantFirst, 1 << 20);
    decoder.setOutput(output.get());
    decoder.getReader().reset(data.data(), int32_t(data.size()), CBitReader::kLeastSignificantFirst);
    Decoded result;
    result.count = decoder.decode(int32_t(data.size()));
    if (keep) {
        *keep = output;
        return result;
    }
    CBitReader symbols(output->getData(), output->getByteCount(), CBitReader::kMostSignificantFirst);
    for (int32_t i = 0; i < result.count; ++i)
        result.symbols.push_back(int(symbols.readBits(outputBits)));
    return result;
}

std::string readFile(const std::string& name) {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/lzw/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(LZWDecoderTest, CodesOfEightBitSymbols) {
    CLZWDecoder decoder(12, 255);
    EXPECT_EQ(decoder.getClearCode(), 256);
    EXPECT_EQ(decoder.getEndCode(), 257);
    EXPECT_EQ(decoder.getNextCode(), 258);
    EXPECT_EQ(decoder.getCurrentCodeBits(), 9);
    CLZWDecoder small(12, 3);
    EXPECT_EQ(small.getCurrentCodeBits(), 3);
    CLZWDecoder tiny(12, 1);
    EXPECT_EQ(tiny.getCurrentCodeBits(), 2);
}

TEST(LZWDecoderTest, DecodesStringsAndTheKwKwKCase) {
    const struct {
        std::vector<int> codes;
        std::vector<int> symbols;
    } cases[] = {
        {{256, 97, 98, 258, 257}, {97, 98, 97, 98}},
        // 258 is being defined as it is used: prefix, prefix, first symbol.
        {{256, 97, 258, 257}, {97, 97, 97}},
        {{97, 98, 259, 258, 257}, {97, 98, 98, 98, 97, 98}},
        // A clear code in the middle starts the table afresh.
        {{256, 1, 2, 258, 256, 3, 258, 257}, {1, 2, 1, 2, 3, 3, 3}},
        {{256, 257, 97}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, int>> packed;
        for (int code : c.codes)
            packed.emplace_back(code, 9);
        CLZWDecoder decoder(12, 255);
        const Decoded decoded = decodeAll(decoder, pack(packed));
        EXPECT_EQ(decoded.symbols, c.symbols);
        EXPECT_EQ(decoded.count, int32_t(c.symbols.size()));
    }
}

TEST(LZWDecoderTest, CodesGrowAndTheTableStopsAtItsSize) {
    // After the first code every code adds an entry: 254 codes fill up to entry 510.
    std::vector<std::pair<int, int>> codes = {{256, 9}};
    for (int i = 0; i < 254; ++i)
        codes.emplace_back(i % 200, 9);
    std::vector<std::pair<int, int>> ended = codes;
    ended.emplace_back(257, 9);
    CLZWDecoder before(12, 255);
    EXPECT_EQ(decodeAll(before, pack(ended)).count, 254);
    EXPECT_EQ(before.getNextCode(), 511);
    EXPECT_EQ(before.getCurrentCodeBits(), 9);

    // Filling entry 511 makes the codes 10 bits wide; then 11 and 12 bits at 1024 and
    // 2048 entries.
    codes.emplace_back(7, 9);
    ended = codes;
    ended.emplace_back(257, 10);
    CLZWDecoder grown(12, 255);
    EXPECT_EQ(decodeAll(grown, pack(ended)).count, 255);
    EXPECT_EQ(grown.getNextCode(), 512);
    EXPECT_EQ(grown.getCurrentCodeBits(), 10);

    int next = 512;
    for (int width : {10, 11, 12}) {
        for (; next < (1 << width); ++next)
            codes.emplace_back(next % 250, width);
    }
    // Full: codes go on at 12 bits and add nothing.
    codes.emplace_back(5, 12);
    codes.emplace_back(4095, 12);
    ended = codes;
    ended.emplace_back(257, 12);
    CLZWDecoder full(12, 255);
    decodeAll(full, pack(ended));
    EXPECT_EQ(full.getNextCode(), 4096);
    EXPECT_EQ(full.getCurrentCodeBits(), 12);

    // A clear code starts over at 9 bits.
    codes.emplace_back(256, 12);
    codes.emplace_back(65, 9);
    codes.emplace_back(66, 9);
    codes.emplace_back(257, 9);
    CLZWDecoder cleared(12, 255);
    const Decoded decoded = decodeAll(cleared, pack(codes));
    EXPECT_EQ(cleared.getNextCode(), 259);
    EXPECT_EQ(cleared.getCurrentCodeBits(), 9);
    ASSERT_GE(decoded.symbols.size(), 2u);
    EXPECT_EQ(decoded.symbols[decoded.symbols.size() - 2], 65);
    EXPECT_EQ(decoded.symbols.back(), 66);
}

TEST(LZWDecoderTest, CorruptCodesAreRefused) {
    const std::vector<std::vector<int>> cases = {
        {256, 97, 300},      // far above the next code
        {256, 97, 259},      // one above the next code
        {258, 97},           // first code of all names the next code
        {256, 258},          // the code right after a clear code names the next code
        {256, 97, 256, 258}, // also after a later clear code
        {256, 511},
    };
    for (const auto& codes : cases) {
        std::vector<std::pair<int, int>> packed;
        for (int code : codes)
            packed.emplace_back(code, 9);
        CLZWDecoder decoder(12, 255);
        EXPECT_THROW(decodeAll(decoder, pack(packed)), CFileCorruptedError);
    }
    CLZWDecoder noOutput(12, 255);
    EXPECT_THROW(noOutput.decode(4), CInvalidObjectStateError);
    EXPECT_THROW(CLZWDecoder(12, 4094), CInvalidArgError);
    EXPECT_THROW(CLZWDecoder(0, 1), CInvalidArgError);
    EXPECT_THROW(CLZWDecoder(12, 255, 13), CInvalidArgError);
}

TEST(LZWDecoderTest, LongChainsNeedNoRecursion) {
    // Each code extends the string before it by one symbol: the last string is about
    // 3800 symbols long.
    std::vector<std::pair<int, int>> codes = {{256, 9}, {0, 9}};
    int next = 258;
    int width = 9;
    int previous = 0;
    int64_t expected = 1;
    while (next < 4095) {
        const int code = previous == 0 ? 258 : next;
        codes.emplace_back(code, width);
        expected += (code - 258) + 2;
        previous = code;
        ++next;
        if (next > (1 << width) - 1 && width < 12)
            ++width;
    }
    codes.emplace_back(257, width);
    CLZWDecoder decoder(12, 255);
    P<CBitWriter> output;
    const Decoded decoded = decodeAll(decoder, pack(codes), 8, &output);
    ASSERT_EQ(decoded.count, expected);
    ASSERT_EQ(output->getByteCount(), expected);
    const std::string zeros(size_t(expected), '\0');
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(output->getData()), size_t(expected)) == zeros);
}

// GIFs encoded by giflib's gifbuild; gif2rgb's RGB output of the same files is what the
// decoded indices must give through the palette. The data arrives in pieces, as a loader
// reading sub-blocks hands it over.
TEST(LZWDecoderTest, DecodesGifsLikeGiflib) {
    for (const std::string name : {"random256", "runs4"}) {
        const std::string gif = readFile(name + ".gif");
        const std::string rgb = readFile(name + ".rgb");
        ASSERT_GT(gif.size(), 13u) << name;
        auto byte = [&](size_t at) { return uint8_t(gif.at(at)); };
        const int width = byte(6) | byte(7) << 8;
        const int height = byte(8) | byte(9) << 8;
        ASSERT_TRUE(byte(10) & 0x80);
        const size_t paletteSize = size_t(2) << (byte(10) & 7);
        const size_t palette = 13;
        size_t at = palette + 3 * paletteSize;
        while (byte(at) == 0x21) {
            at += 2;
            while (byte(at) != 0)
                at += byte(at) + 1u;
            ++at;
        }
        ASSERT_EQ(byte(at), 0x2C);
        ASSERT_EQ(byte(at + 9) & 0xC0, 0);
        at += 10;
        const int minimumCodeSize = byte(at++);
        std::vector<uint8_t> data;
        std::vector<size_t> blockEnds;
        while (byte(at) != 0) {
            data.insert(data.end(), gif.begin() + long(at) + 1, gif.begin() + long(at) + 1 + byte(at));
            blockEnds.push_back(data.size());
            at += byte(at) + 1u;
        }

        CLZWDecoder decoder(12, (1 << minimumCodeSize) - 1, 0, 8);
        P<CBitWriter> output = make<CBitWriter>(CBitReader::kMostSignificantFirst, 4096);
        decoder.setOutput(output.get());
        int64_t consumed = 0;
        int32_t total = 0;
        for (size_t end : blockEnds) {
            const size_t first = size_t(consumed / 8);
            decoder.getReader().reset(data.data() + first, int32_t(end - first), 0, uint64_t(consumed % 8));
            total += decoder.decode(int32_t(end - first));
            consumed = int64_t(first) * 8 + decoder.getReader().getBitPosition();
        }
        ASSERT_EQ(total, width * height) << name;
        ASSERT_EQ(rgb.size(), size_t(3 * width * height)) << name;
        const uint8_t* indices = output->getData();
        int mismatches = 0;
        for (int i = 0; i < width * height; ++i) {
            for (int c = 0; c < 3; ++c)
                mismatches += byte(palette + 3 * indices[i] + size_t(c)) != uint8_t(rgb[3 * size_t(i) + size_t(c)]);
        }
        EXPECT_EQ(mismatches, 0) << name;
    }
}
