#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"
#include "tessel/wx/toWxString.h"

#include <gtest/gtest.h>
#include <wx/buffer.h>

#include <random>
#include <string>
#include <vector>

using namespace tessel;

namespace {

std::string utf8BytesOf(const String& text) {
    const String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), utf8->getByteLength());
}

std::string wxUTF8(const wxString& text) {
    const wxScopedCharBuffer buffer = text.ToUTF8();
    return std::string(buffer.data(), buffer.length());
}

} // namespace

TEST(ToWxString, NullAndEmpty) {
    EXPECT_TRUE(toWxString(String()).empty());
    EXPECT_TRUE(toWxString(String(getNullWCharString())).empty());
    EXPECT_TRUE(toWxString(String(emptyString())).empty());
    EXPECT_TRUE(toWxString(String(u"")).empty());
}

TEST(ToWxString, WideStringKeepsItsCharacters) {
    const wxString text = toWxString(String(u"\u00E9\u20AC"));
    ASSERT_EQ(text.length(), 2u);
    EXPECT_EQ(static_cast<uint32_t>(text[0].GetValue()), 0xE9u);
    EXPECT_EQ(static_cast<uint32_t>(text[1].GetValue()), 0x20ACu);

    // Beyond the BMP, and from an unterminated slice.
    const wxString emoji = toWxString(String(String(u"<\U0001F600>")->slice(1, 2)));
    ASSERT_EQ(emoji.length(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(emoji[0].GetValue()), 0x1F600u);
}

// wx's own UTF-8 form of the result against ours, for random text in every encoding.
TEST(ToWxString, AgreesWithWxUTF8OnRandomText) {
    std::mt19937 random(10);
    auto codePoint = [&]() -> char32_t {
        switch (random() % 4) {
        case 0: return 0x20 + random() % 0x5F;
        case 1: return 0x80 + random() % 0x780;
        case 2: {
            char32_t c = 0x800 + random() % 0xF800;
            return (c >= 0xD800 && c < 0xE000) ? U'x' : c;
        }
        default: return 0x10000 + random() % 0x100000;
        }
    };
    for (int i = 0; i < 300; ++i) {
        std::u32string chars;
        const int length = random() % 40;
        for (int k = 0; k < length; ++k)
            chars += codePoint();
        const String source = fromUTF32(chars.c_str(), static_cast<int32_t>(chars.size()));
        const String forms[] = {source, toWChar(source), toUTF8(source), toCodePage(source), toLatin1(source),
                                String(toUTF8(source)->slice(0, length / 2))};
        for (const String& form : forms) {
            SCOPED_TRACE("case " + std::to_string(i) + " encoding " + std::to_string(form->getEncodingId()));
            const wxString converted = toWxString(form);
            EXPECT_EQ(wxUTF8(converted), utf8BytesOf(form));
            EXPECT_EQ(converted.length(), static_cast<size_t>(form->getLength()));
        }
    }
}
