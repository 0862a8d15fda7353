#include "CoreTestText.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CKeyboardManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using tessel::win32::CKeyboardManager;

namespace {

String text(const std::string& utf8) {
    return fromUTF8(utf8.c_str(), int32_t(utf8.size()));
}

struct NameCase {
    std::string name;
    int32_t keyCode;
};

TEST(KeyboardManagerTest, NamesGiveKeyCodes) {
    P<CKeyboardManager> keyboard = make<CKeyboardManager>();
    const std::vector<NameCase> cases = {
        {"enter", -1},   {"ENTER", -1},     {"Enter", -1},    {"F12", -42},    {"f1", -31},      {"F24", -54},
        {"a", 97},       {"A", 65},         {"5", 53},        {"", 0},         {"Foo", 0},       {"Add", -18},
        {"NUMPADADD", -20}, {"Backspace", 8}, {"space", 32},   {"LaunchApp2", -77}, {"F25", 0},    {"\xC3\xA4", 0xE4},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(keyboard->getKeyCode(text(c.name)), c.keyCode) << c.name;
    EXPECT_EQ(keyboard->getKeyCode(String()), 0);
}

TEST(KeyboardManagerTest, KeyCodesGiveNames) {
    P<CKeyboardManager> keyboard = make<CKeyboardManager>();
    const std::vector<NameCase> cases = {
        {"Enter", -1}, {"F24", -54}, {"F1", -31}, {"", 0}, {"", -22}, {"", -30}, {"", -55}, {"", -1000},
        {"a", 97},     {"2", 50},    {"A", 65},   {"PageDown", -6}, {"Escape", 27}, {"Favorites", -65},
        {"\xE2\x82\xAC", 0x20AC},    {"", 0xD800}, {"", 0x110000},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(textOf(keyboard->getKeyName(c.keyCode)), c.name) << c.keyCode;
}

TEST(KeyboardManagerTest, EveryNamedKeyReadsBack) {
    P<CKeyboardManager> keyboard = make<CKeyboardManager>();
    int named = 0;
    for (int32_t code = -100; code < 0; ++code) {
        const String name = keyboard->getKeyName(code);
        if (name->isEmpty())
            continue;
        ++named;
        EXPECT_EQ(keyboard->getKeyCode(name), code) << textOf(name);
        EXPECT_EQ(keyboard->getKeyCode(name.foldCase()), code) << textOf(name);
        EXPECT_EQ(keyboard->getKeyCodeFromVirtualKey(keyboard->getVirtualKey(code)), code) << code;
    }
    // 39 negative rows of the key table and the 24 function keys.
    EXPECT_EQ(named, 39 + 24);
}

struct VirtualCase {
    int32_t virtualKey;
    int32_t keyCode;
};

TEST(KeyboardManagerTest, VirtualKeysBothWays) {
    P<CKeyboardManager> keyboard = make<CKeyboardManager>();
    const std::vector<VirtualCase> fromVirtual = {
        {112, -31}, {135, -54}, {65, 97}, {90, 122}, {48, 48}, {57, 57}, {13, -1}, {187, -18},
        {107, -20}, {91, 0},    {97, 0},  {0, 0},    {8, 8},   {32, 32}, {183, -77},
    };
    for (const VirtualCase& c : fromVirtual)
        EXPECT_EQ(keyboard->getKeyCodeFromVirtualKey(c.virtualKey), c.keyCode) << c.virtualKey;
    const std::vector<VirtualCase> toVirtual = {
        {65, 97}, {48, 48}, {0, 65}, {90, 122}, {17, -2}, {123, -42}, {0, -22}, {0, 0}, {27, 27},
    };
    for (const VirtualCase& c : toVirtual)
        EXPECT_EQ(keyboard->getVirtualKey(c.keyCode), c.virtualKey) << c.keyCode;
}

std::vector<int32_t> s_asked;
bool s_answer = false;

bool fakeReader(int32_t virtualKey) {
    s_asked.push_back(virtualKey);
    return s_answer;
}

class KeyStateTest : public testing::Test {
protected:
    void SetUp() override {
        s_asked.clear();
        s_answer = false;
        win32::setKeyStateReader(&fakeReader);
    }
    void TearDown() override { win32::setKeyStateReader(nullptr); }
};

TEST_F(KeyStateTest, AsksTheReaderForTheVirtualKey) {
    P<CKeyboardManager> keyboard = make<CKeyboardManager>();
    EXPECT_TRUE(keyboard->isKeyStateSupported());
    s_answer = true;
    EXPECT_TRUE(keyboard->isKeyDown(97));
    EXPECT_TRUE(keyboard->isKeyDownNow(-2));
    EXPECT_TRUE(keyboard->isKeyDown(-42));
    s_answer = false;
    EXPECT_FALSE(keyboard->isKeyDown(-1));
    EXPECT_EQ(s_asked, (std::vector<int32_t>{65, 17, 123, 13}));
}

TEST_F(KeyStateTest, UnknownKeysAreNotAsked) {
    P<CKeyboardManager> keyboard = make<CKeyboardManager>();
    s_answer = true;
    EXPECT_FALSE(keyboard->isKeyDown(65));
    EXPECT_FALSE(keyboard->isKeyDown(-22));
    EXPECT_FALSE(keyboard->isKeyDownNow(0));
    EXPECT_TRUE(s_asked.empty());
}

TEST_F(KeyStateTest, WithoutReaderNoKeyIsDown) {
    win32::setKeyStateReader(nullptr);
    P<CKeyboardManager> keyboard = make<CKeyboardManager>();
    EXPECT_FALSE(keyboard->isKeyDown(97));
    EXPECT_FALSE(keyboard->isKeyDownNow(-2));
}

TEST(KeyboardManagerTest, ServiceOffersTheWindowsConversions) {
    P<IKeyboardManager> keyboard = getKeyboardManager();
    auto* win = dynamic_cast<win32::IWin32KeyboardManager*>(keyboard.get());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getVirtualKey(-3), 16);
    EXPECT_EQ(getKeyboardManager().get(), keyboard.get());
}

} // namespace
