#include "CoreTestText.h"

#include "tessel/CException.h"
#include "tessel/CKeyCombination.h"
#include "tessel/CKeyTrigger.h"
#include "tessel/CVersion.h"
#include "tessel/IString.h"
#include "tessel/win32/OSVersionInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tessel;

namespace {

std::vector<int32_t> numbersOf(const CVersion& v) {
    return {v.getMajor(), v.getMinor(), v.getRelease(), v.getBuild()};
}

std::vector<int32_t> keysOf(IKeyCombination* combination) {
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < combination->getCount(); ++i)
        keys.push_back(combination->getKey(i));
    return keys;
}

std::string parseErrorOf(const char16_t* text) {
    try {
        make<CKeyCombination>(String(text));
    } catch (const CParseError& e) {
        return textOf(e.getMessage());
    }
    return "(no error)";
}

} // namespace

TEST(VersionTest, TextsGiveFourNumbersAndPrintBack) {
    struct Case {
        const char16_t* text;
        std::vector<int32_t> numbers;
        const char* printed;
    };
    const Case cases[] = {
        {u"1.2.3.4", {1, 2, 3, 4}, "1.2.3.4"},
        {u"7", {7, 0, 0, 0}, "7.0.0.0"},
        {u"5.1", {5, 1, 0, 0}, "5.1.0.0"},
        {u"10.0.19045", {10, 0, 19045, 0}, "10.0.19045.0"},
        {u"-1.+2.0.2147483647", {-1, 2, 0, 2147483647}, "-1.2.0.2147483647"},
    };
    for (const Case& c : cases) {
        P<CVersion> version = make<CVersion>(String(c.text));
        EXPECT_EQ(numbersOf(*version), c.numbers) << textOf(c.text);
        EXPECT_EQ(textOf(version->toString()), c.printed);
        // The printed text reads back as the same version.
        EXPECT_EQ(numbersOf(CVersion(version->toString())), c.numbers);
    }
    EXPECT_EQ(textOf(make<CVersion>()->toString()), "0.0.0.0");
    EXPECT_EQ(textOf(make<CVersion>(3, -4, 5, 6)->toString()), "3.-4.5.6");
}

TEST(VersionTest, BadTextRaisesTheParseErrorOrTakesTheFallback) {
    const char16_t* const bad[] = {u"1.x", u"1..2", u".1", u"1.2.3.4.5", u" 1", u"1 ", u"0x10", u"4294967296", u"a"};
    const CVersion fallback(9, 8, 7, 6);
    for (const char16_t* text : bad) {
        EXPECT_THROW(CVersion{String(text)}, CParseError) << textOf(text);
        EXPECT_EQ(numbersOf(CVersion(String(text), fallback)), (std::vector<int32_t>{9, 8, 7, 6})) << textOf(text);
    }
    EXPECT_EQ(textOf(CVersion(String(u"1.x"), CVersion()).toString()), "0.0.0.0");
    // A good text ignores the fallback.
    EXPECT_EQ(numbersOf(CVersion(String(u"2.3"), fallback)), (std::vector<int32_t>{2, 3, 0, 0}));
}

TEST(VersionTest, CopiesAndOSVersionInfoKeepTheirNumbers) {
    CVersion original(String(u"4.3.2.1"));
    CVersion copy(original);
    EXPECT_EQ(textOf(copy.toString()), "4.3.2.1");
    CVersion assigned;
    assigned = original;
    EXPECT_EQ(textOf(assigned.toString()), "4.3.2.1");

    P<COSVersionInfo> os = make<COSVersionInfo>(String(u"Some System 12"), 6, 1, 0, 7601);
    EXPECT_EQ(textOf(os->toString()), "6.1.0.7601");
    EXPECT_EQ(textOf(os->getDescription()), "Some System 12");
}

TEST(VersionTest, OSVersionComesFromTheKernelAndOsRelease) {
    // The kernel's release as /proc states it, for example "6.1.0-18-amd64".
    std::ifstream proc("/proc/sys/kernel/osrelease");
    std::string release;
    ASSERT_TRUE(std::getline(proc, release));
    int major = 0, minor = 0, patch = 0;
    ASSERT_GE(std::sscanf(release.c_str(), "%d.%d.%d", &major, &minor, &patch), 2);

    char folder[] = "/tmp/tessel_osrelease_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/os-release";
    std::ofstream(path) << "NAME=\"Plain\"\nID=plain\nPRETTY_NAME=\"Plain \\\"Quoted\\\" 12 (b\\\\w)\"\n";

    COSVersionInfo info = win32::readOSVersionInfo(path.c_str());
    EXPECT_EQ(info.getMajor(), major);
    EXPECT_EQ(info.getMinor(), minor);
    EXPECT_EQ(info.getRelease(), 0);
    EXPECT_EQ(info.getBuild(), patch);
    const std::string description = textOf(info.getDescription());
    EXPECT_EQ(description.rfind("Plain \"Quoted\" 12 (b\\w), Linux " + release, 0), 0u) << description;

    // Without PRETTY_NAME the NAME answers; single quotes are taken literally.
    std::ofstream(path) << "NAME='Other \\x'\n";
    EXPECT_EQ(textOf(win32::readOSVersionInfo(path.c_str()).getDescription()).rfind("Other \\x, Linux ", 0), 0u);

    // A missing file leaves only the kernel's part.
    std::remove(path.c_str());
    EXPECT_EQ(textOf(win32::readOSVersionInfo(path.c_str()).getDescription()).rfind("Linux " + release, 0), 0u);
    rmdir(folder);

    // The system's own file, whatever it says, gives a description.
    EXPECT_FALSE(win32::readOSVersionInfo().getDescription()->isEmpty());
}

TEST(KeyCombinationTest, TextsGiveKeyCodesAndPrintBack) {
    struct Case {
        const char16_t* text;
        std::vector<int32_t> keys;
        const char* printed;
    };
    const Case cases[] = {
        {u"a", {97}, "a"},
        {u"S", {83}, "S"},
        {u" a + 5 ", {97, 53}, "a+5"},
        {u"&#43;", {43}, "&#43;"},
        {u"a+&#38;", {97, 38}, "a+&#38;"},
        // An escape without need prints as the character.
        {u"&#97;+&#0053;", {97, 53}, "a+5"},
    };
    for (const Case& c : cases) {
        P<CKeyCombination> combination = make<CKeyCombination>(String(c.text));
        EXPECT_EQ(keysOf(combination), c.keys) << textOf(c.text);
        EXPECT_EQ(textOf(combination->toString()), c.printed);
        // What it prints parses to the same keys.
        EXPECT_EQ(keysOf(make<CKeyCombination>(combination->toString())), c.keys);
    }
    // Characters beyond the basic plane are keys of their own.
    EXPECT_EQ(keysOf(make<CKeyCombination>(String(u"&#128512;"))), (std::vector<int32_t>{0x1F600}));
}

TEST(KeyCombinationTest, BadTextsRaiseTheirParseErrors) {
    const std::string empty = "Error parsing key combination: empty key id.";
    const std::string escape = "Error parsing key combination: invalid escape sequence.";
    const std::string key = "Error parsing key combination: invalid key id.";
    const std::pair<const char16_t*, std::string> cases[] = {
        {u"", empty},           {u"a+", empty},         {u"a++b", empty},         {u" + a", empty},
        {u"  ", empty},         {u"&amp;", escape},     {u"a+&#4x;", escape},     {u"a+&#38", escape},
        {u"&;", escape},        {u"&", escape},         {u"&#1114112;", escape},  {u"&#99999999999;", escape},
        {u"Foo", key},          {u"a+bc", key},         {u"&#;", escape},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(parseErrorOf(text), message) << textOf(text);
}

TEST(KeyTriggerTest, CombinationsComeFromTheCommaSeparatedText) {
    P<CKeyTrigger> none = make<CKeyTrigger>(String(u"none"), String(u""));
    EXPECT_EQ(none->getCombinationCount(), 0);
    EXPECT_EQ(make<CKeyTrigger>(String(u"null"), String())->getCombinationCount(), 0);

    P<CKeyTrigger> two = make<CKeyTrigger>(String(u"two"), String(u"a+b,c"));
    EXPECT_EQ(textOf(two->getName()), "two");
    ASSERT_EQ(two->getCombinationCount(), 2);
    EXPECT_EQ(keysOf(two->getCombination(0)), (std::vector<int32_t>{97, 98}));
    EXPECT_EQ(keysOf(two->getCombination(1)), (std::vector<int32_t>{99}));
    EXPECT_EQ(textOf(two->getCombination(1)->toString()), "c");

    // A bad piece spoils the whole trigger.
    EXPECT_THROW(make<CKeyTrigger>(String(u"bad"), String(u"a,,b")), CParseError);
    EXPECT_THROW(make<CKeyTrigger>(String(u"bad"), String(u"a,")), CParseError);
}

TEST(KeyTriggerTest, StartsEnabledWithTheDefaultTimeout) {
    P<IKeyTrigger> trigger = make<CKeyTrigger>(String(u"t"), String(u"a"));
    EXPECT_TRUE(trigger->isEnabled());
    EXPECT_EQ(trigger->getTimeout(), 2500);
    trigger->setEnabled(false);
    EXPECT_FALSE(trigger->isEnabled());
    trigger->setEnabled(true);
    EXPECT_TRUE(trigger->isEnabled());
    EXPECT_TRUE(trigger->getListeners().empty());
}

namespace {

class CListener : public CObject {};

void onFire(void* context, IKeyTrigger* trigger) {
    static_cast<std::vector<IKeyTrigger*>*>(context)->push_back(trigger);
}

} // namespace

TEST(KeyTriggerTest, ListenersAreKeptOwnedOrWatched) {
    std::vector<IKeyTrigger*> fired;
    P<CListener> owned = make<CListener>();
    {
        P<CKeyTrigger> trigger = make<CKeyTrigger>(String(u"t"), String(u"a"), owned.get(), true, &onFire, &fired);
        EXPECT_EQ(owned->getReferenceCount(), 2);
        KeyTriggerListenerList& listeners = trigger->getListeners();
        ASSERT_FALSE(listeners.empty());
        const SKeyTriggerListener& entry = listeners.front();
        EXPECT_EQ(entry.listener.get(), owned.get());
        EXPECT_TRUE(entry.listener.isOwning());
        entry.callback(entry.context, trigger);
        EXPECT_EQ(fired, std::vector<IKeyTrigger*>{trigger.get()});
        EXPECT_EQ(std::next(listeners.begin()), listeners.end());
    }
    EXPECT_EQ(owned->getReferenceCount(), 1);

    P<CListener> watched = make<CListener>();
    P<CKeyTrigger> weak = make<CKeyTrigger>(String(u"w"), String(u"b"), watched.get(), false);
    EXPECT_EQ(watched->getReferenceCount(), 1);
    EXPECT_FALSE(weak->getListeners().front().listener.isOwning());
    EXPECT_EQ(weak->getListeners().front().callback, nullptr);

    // A call-back alone is an entry too.
    P<CKeyTrigger> callbackOnly = make<CKeyTrigger>(String(u"c"), String(u"c"), nullptr, false, &onFire, nullptr);
    EXPECT_FALSE(callbackOnly->getListeners().empty());
    EXPECT_EQ(callbackOnly->getListeners().front().listener.get(), nullptr);
}
