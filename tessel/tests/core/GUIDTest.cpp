#include "CoreTestText.h"

#include "tessel/CException.h"
#include "tessel/IGUIDFactory.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <string>

using namespace tessel;

namespace {

std::string hexOf(const IGUID::Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

P<IGUID> parse(const std::string& text) {
    return getGUIDFactory()->parseGUID(fromUTF8(text.c_str(), int32_t(text.size())));
}

TEST(GUIDTest, CreatedGUIDsAreRandomVersion4) {
    P<IGUIDFactory> factory = getGUIDFactory();
    EXPECT_EQ(factory.get(), getGUIDFactory().get());
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const IGUID::Bytes bytes = factory->createGUID()->getBytes();
        seen.insert(hexOf(bytes));
        // Data3 is little-endian: its high byte, holding the version, is byte 7.
        EXPECT_EQ(bytes[7] >> 4, 4);
        EXPECT_EQ(bytes[8] & 0xC0, 0x80);
    }
    EXPECT_EQ(seen.size(), 64u);
}

// guids.txt is written by make_fixtures.py from Python's uuid.UUID(...).bytes_le.
TEST(GUIDTest, ParsedBytesMatchPythonsWindowsLayout) {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/guid/guids.txt");
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string text = line.substr(0, tab);
        const std::string bytes = line.substr(tab + 1);
        std::string upper = text;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        for (const std::string& form : {text, upper, "{" + text + "}", "{" + upper + "}", "{" + text, text + "}"})
            EXPECT_EQ(hexOf(parse(form)->getBytes()), bytes) << form;
        ++rows;
    }
    EXPECT_GE(rows, 10);
}

TEST(GUIDTest, MalformedTextsRaiseTheGUIDError) {
    const char* cases[] = {
        "",
        "{}",
        "not a guid",
        "00112233-4455-6677-8899-aabbccddeef",
        "00112233-4455-6677-8899-aabbccddeeff0",
        "00112233445566778899aabbccddeeff",
        "0011223g-4455-6677-8899-aabbccddeeff",
        "{{00112233-4455-6677-8899-aabbccddeeff}}",
        " 00112233-4455-6677-8899-aabbccddeeff",
    };
    for (const char* text : cases) {
        try {
            parse(text);
            ADD_FAILURE() << "parsed '" << text << "'";
        } catch (const CException& error) {
            EXPECT_EQ(textOf(error.getMessage()), "Error create GUID") << text;
            EXPECT_EQ(textOf(error.getName()), "OS Error") << text;
        }
    }
    // Text after a zero character must not be ignored.
    const char16_t withZero[] = u"00112233-4455-6677-8899-aabbccddeeff\0tail";
    EXPECT_THROW(getGUIDFactory()->parseGUID(fromWChar(withZero, int32_t(std::size(withZero) - 1))), CException);
}

} // namespace
