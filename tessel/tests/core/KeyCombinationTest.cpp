#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CKeyCombination.h"
#include "tessel/CKeyTrigger.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;

namespace {

String text(const std::string& utf8) {
    return fromUTF8(utf8.c_str(), int32_t(utf8.size()));
}

std::vector<int32_t> keysOf(IKeyCombination& combination) {
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < combination.getCount(); ++i)
        keys.push_back(combination.getKey(i));
    return keys;
}

struct ParseCase {
    std::string text;
    std::vector<int32_t> keys;
    std::string printed;
};

TEST(KeyCombinationTest, ParsesAndPrintsKeyNames) {
    const std::vector<ParseCase> cases = {
        {"control+s", {-2, 115}, "Control+s"},
        {"Control+S", {-2, 83}, "Control+S"},
        {" Control + Shift + F5 ", {-2, -3, -35}, "Control+Shift+F5"},
        {"Control+&#43;", {-2, 43}, "Control+&#43;"},
        {"Control+&#38;", {-2, 38}, "Control+&#38;"},
        {"alt+pagedown", {-4, -6}, "Alt+PageDown"},
        {"&#69;nter", {-1}, "Enter"},
        {"Control+&#97;", {-2, 97}, "Control+a"},
        {"&#0000097;", {97}, "a"},
        {"&#1114111;", {0x10FFFF}, "\xF4\x8F\xBF\xBF"},
        {"Shift+\xC3\xA4", {-3, 0xE4}, "Shift+\xC3\xA4"},
    };
    for (const ParseCase& c : cases) {
        P<CKeyCombination> combination = make<CKeyCombination>(text(c.text));
        EXPECT_EQ(keysOf(*combination), c.keys) << c.text;
        EXPECT_EQ(textOf(combination->toString()), c.printed) << c.text;
    }
}

struct ErrorCase {
    std::string text;
    std::string message;
};

TEST(KeyCombinationTest, BadTextsFailWithTheirReason) {
    const std::string empty = "Error parsing key combination: empty key id.";
    const std::string escape = "Error parsing key combination: invalid escape sequence.";
    const std::string key = "Error parsing key combination: invalid key id.";
    const std::vector<ErrorCase> cases = {
        {"", empty},
        {"Control+", empty},
        {"Control++S", empty},
        {" + a", empty},
        {"Control+&amp;", escape},
        {"Control+&#4x;", escape},
        {"Control+&#38", escape},
        {"Control+&", escape},
        // An escape needs one to seven digits and a character from 1 to U+10FFFF.
        {"&#;", escape},
        {"&#0;", escape},
        {"&#99999999;", escape},
        {"&#00000097;", escape},
        {"&#1114112;", escape},
        {"&#55296;", escape},
        {"&#18446744073709551713;", escape},
        {"Control+Foo", key},
        {"Control+&#65;&#66;", key},
    };
    for (const ErrorCase& c : cases) {
        try {
            make<CKeyCombination>(text(c.text));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const CParseError& e) {
            EXPECT_EQ(textOf(e.getMessage()), c.message) << c.text;
        }
    }
}

TEST(KeyCombinationTest, TriggerTextSplitsIntoCombinations) {
    P<CKeyTrigger> trigger = make<CKeyTrigger>(u"comment", u"Control+K,Control+C");
    ASSERT_EQ(trigger->getCombinationCount(), 2);
    EXPECT_EQ(keysOf(*trigger->getCombination(0)), (std::vector<int32_t>{-2, 75}));
    EXPECT_EQ(keysOf(*trigger->getCombination(1)), (std::vector<int32_t>{-2, 67}));
    EXPECT_THROW(make<CKeyTrigger>(u"bad", u"Control+K,Control+Nope"), CParseError);
}

} // namespace
