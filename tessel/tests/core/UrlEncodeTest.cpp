#include "tessel/urlEncode.h"
#include "CoreTestText.h"
#include "StreamTestSupport.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace tessel;

TEST(UrlEncode, KeepsUnreservedAndEscapesEveryOtherByte) {
    const struct {
        String text;
        const char* encoded;
    } cases[] = {
        {String(u""), ""},
        {String(u"a b&c"), "a%20b%26c"},
        {String(u"~-._"), "~-._"},
        {String(u"AZaz09"), "AZaz09"},
        {String(u"\u00e9"), "%C3%A9"},
        {String(u"\U0001F600"), "%F0%9F%98%80"},
        {String(u"/?#[]@!$'()*+,;=%"), "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2B%2C%3B%3D%25"},
        {String(u"\r\n"), "%0D%0A"},
        // A NUL character is encoded, not taken as the end of the text.
        {fromWChar(u"a\0b", 3), "a%00b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(urlEncode(c.text)), c.encoded) << textOf(c.text);
}

TEST(UrlEncode, AgreesWithPythonOnRandomTexts) {
    std::mt19937 random(20100501);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> length(0, 12);
    std::vector<String> texts;
    streamtest::TempFolder folder;
    std::ofstream input(folder.file("texts.txt"));
    for (int i = 0; i < 300; ++i) {
        std::u32string text;
        for (int n = length(random); n > 0; --n) {
            char32_t c = 0;
            switch (kind(random)) {
            case 0:
                c = char32_t(random() % 128);
                break;
            case 1:
                c = char32_t(0x80 + random() % 0x780);
                break;
            case 2:
                c = char32_t(0x800 + random() % (0xD800 - 0x800));
                break;
            default:
                c = char32_t(0x10000 + random() % 0x100000);
                break;
            }
            text += c;
        }
        String string = fromUTF32(text.data(), int32_t(text.size()));
        texts.push_back(string);
        String utf8 = toUTF8(string);
        for (int32_t b = 0; b < utf8->getByteLength(); ++b) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", unsigned(utf8->getData()[b]));
            input << hex;
        }
        input << "\n";
    }
    input.close();
    ASSERT_EQ(streamtest::runTool(
                  {"python3", std::string(TESSEL_TEST_DATA) + "/urlencode/quote_lines.py", folder.file("texts.txt")},
                  folder.file("python.txt")),
              0);
    std::istringstream lines(streamtest::readBytes(folder.file("python.txt")));
    for (const String& text : texts) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(textOf(urlEncode(text)), line);
    }
}
