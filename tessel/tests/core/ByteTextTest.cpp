#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryManager.h"
#include "tessel/ICharEncoding.h"
#include "tessel/byteText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tessel;

namespace {

std::vector<uint8_t> bytesOf(const IMemoryBlock* block) {
    return std::vector<uint8_t>(block->getData(), block->getData() + block->getSize());
}

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

P<IMemoryBlock> decode(const std::string& text) {
    return decodeBase64(text.data(), int(text.size()));
}

std::string encode(const std::string& bytes) {
    return textOf(encodeBase64(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size())));
}

std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

TEST(ByteText, Hex) {
    const unsigned char bytes[] = {0x0A, 0xFF};
    String hex = encodeHex(bytes, 2);
    EXPECT_EQ(textOf(hex), "0aff");
    EXPECT_TRUE(hex->hasEncodingId(ICharEncoding::CODEPAGE_ID));
    EXPECT_EQ(textOf(encodeHex(nullptr, 0)), "");

    P<IMemoryBlock> block = make<CMemoryBlock>();
    decodeHex(String(u"0AfF"), block, 2);
    ASSERT_EQ(block->getSize(), 4);
    EXPECT_EQ(block->getData()[2], 0x0A);
    EXPECT_EQ(block->getData()[3], 0xFF);

    decodeHex(String(u"abc"), block, 0);
    EXPECT_EQ(bytesOf(block), (std::vector<uint8_t>{0xAB}));

    // The bytes before the bad digit stay written.
    try {
        decodeHex(String(u"01020g"), block, 0);
        FAIL() << "no exception";
    } catch (const CParseError& e) {
        EXPECT_EQ(textOf(e.getMessage()), "Error parsing hex data.");
    }
    EXPECT_EQ(block->getData()[0], 0x01);
    EXPECT_EQ(block->getData()[1], 0x02);
    EXPECT_THROW(decodeHex(String(u"0g"), block, 0), CParseError);
    EXPECT_THROW(decodeHex(String(u"\u00e9a"), block, 0), CParseError);
    EXPECT_THROW(decodeHex(String(u"00"), block, -1), CInvalidArgError);
    EXPECT_THROW(decodeHex(String(u"00"), nullptr, 0), CInvalidArgError);

    std::vector<unsigned char> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(uint8_t(i));
    decodeHex(encodeHex(all.data(), 256), block, 0);
    EXPECT_EQ(bytesOf(block), std::vector<uint8_t>(all.begin(), all.end()));
}

// RFC 4648, section 10.
TEST(ByteText, Base64StandardVectors) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode(c.bytes), c.text);
        EXPECT_EQ(bytesOf(decode(c.text)), bytesOf(c.bytes)) << c.text;
    }
    EXPECT_TRUE(encodeBase64(reinterpret_cast<const unsigned char*>("f"), 1)->hasEncodingId(ICharEncoding::CODEPAGE_ID));
}

TEST(ByteText, Base64DecodingEdges) {
    // Six characters: only the first group counts.
    EXPECT_EQ(bytesOf(decode("Zm9vYm")), bytesOf("foo"));
    // Fewer than four characters give nothing.
    EXPECT_EQ(decode("Zm9")->getSize(), 0);
    EXPECT_EQ(decode("")->getSize(), 0);
    // "=" third ends the group after one byte, whatever follows.
    EXPECT_EQ(bytesOf(decode("Zg=A")), bytesOf("f"));
    EXPECT_EQ(bytesOf(decode("Zg=x")), bytesOf("f"));
    // Line breaks and blanks are skipped.
    EXPECT_EQ(bytesOf(decode("Zm9v\r\nYmFy\n")), bytesOf("foobar"));
    EXPECT_EQ(bytesOf(decode(" Zm\t9vY g==")), bytesOf("foob"));
    // Padded groups one after another keep their bytes together.
    EXPECT_EQ(bytesOf(decode("Zg==Zm8=")), bytesOf("ffo"));
    // Anything else outside the alphabet is refused.
    for (const char* bad : {"Zm9v!", "Zm-v", "Zm9v\x80\x80\x80\x80", "=Zm9", "Z=m9"}) {
        try {
            decode(bad);
            ADD_FAILURE() << bad;
        } catch (const CParseError& e) {
            EXPECT_EQ(textOf(e.getMessage()), "Error parsing Base64 data.");
        }
    }
    EXPECT_THROW(decodeBase64(nullptr, 4), CInvalidArgError);
    EXPECT_THROW(decodeBase64("Zg==", -1), CInvalidArgError);
    EXPECT_EQ(decodeBase64(nullptr, 0)->getSize(), 0);
}

TEST(ByteText, Base64BlockFromTheManager) {
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    P<IMemoryBlock> block = decodeBase64("Zm9vYmFy", 8, manager);
    EXPECT_EQ(bytesOf(block), bytesOf("foobar"));
}

// Against coreutils' base64 (make_base64_cases.py).
TEST(ByteText, Base64MatchesCoreutils) {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/base64/base64_cases.txt");
    ASSERT_TRUE(in) << "fixture missing";
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        std::string hex, wrapped;
        row >> hex >> wrapped;
        if (hex == "-")
            hex.clear();
        if (wrapped == "-")
            wrapped.clear();
        const std::vector<uint8_t> bytes = fromHex(hex);
        std::string joined, withBreaks;
        for (char c : wrapped) {
            if (c != '|')
                joined += c;
            withBreaks += c == '|' ? '\n' : c;
        }
        EXPECT_EQ(textOf(encodeBase64(bytes.data(), int(bytes.size()))), joined);
        EXPECT_EQ(bytesOf(decode(joined)), bytes);
        EXPECT_EQ(bytesOf(decode(withBreaks + "\n")), bytes);
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

} // namespace
