#include "StreamTestSupport.h"
#include "tessel/CException.h"
#include "tessel/TRefNodeList.h"
#include "tessel/numberText.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <random>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace tessel;

namespace {

String ascii(const std::string& text) {
    return fromUTF8(text.c_str());
}

bool parseFails(const std::string& text) {
    try {
        parseDouble(ascii(text));
        return false;
    } catch (const CParseError& error) {
        return error.getMessage() == String(u"Error parsing floating point value.");
    }
}

} // namespace

TEST(NumberParse, WholeTextRule) {
    const struct {
        const char* text;
        double value;
    } values[] = {
        {"1.5", 1.5}, {".5", 0.5},    {"1e3", 1000}, {"+2", 2},  {"1e", 1},           {"1e+", 1},        {"-0", -0.0},
        {"5.", 5},    {"1E-2", 0.01}, {"1d5", 1},    {"007", 7}, {"1e999", HUGE_VAL}, {"-1e-999", -0.0},
    };
    for (const auto& c : values)
        EXPECT_EQ(parseDouble(ascii(c.text)), c.value) << c.text;
    EXPECT_TRUE(std::signbit(parseDouble(ascii("-0"))));
    for (const char* bad : {" 1", "1 ", "\t1", "abc", "", ".", "-", "e5", "1x", "0x10", "inf", "nan", "1,5", "--1"})
        EXPECT_TRUE(parseFails(bad)) << bad;
    EXPECT_EQ(parseDoubleOr(ascii("x"), 7), 7);
    EXPECT_EQ(parseDoubleOr(ascii("2.25"), 7), 2.25);
}

TEST(NumberParse, IgnoresACommaDecimalLocale) {
    locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    // Where the system has not generated it, a private copy will do.
    streamtest::TempFolder folder;
    if (!german && streamtest::runTool({"localedef", "-i", "de_DE", "-f", "UTF-8", folder.file("de_DE.UTF-8")},
                                       folder.file("localedef.txt")) == 0) {
        setenv("LOCPATH", folder.file("").c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
        // The C library keeps the parsed locale path for the rest of the process.
        __lsan_disable();
#endif
        german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        unsetenv("LOCPATH");
    }
    if (!german)
        GTEST_SKIP() << "no de_DE.UTF-8 locale can be had here";
    locale_t previous = uselocale(german);
    // The C library now reads a comma as the decimal point; we still read ".".
    EXPECT_EQ(std::strtod("1,5", nullptr), 1.5);
    EXPECT_EQ(parseDouble(ascii("1.5")), 1.5);
    EXPECT_TRUE(parseFails("1,5"));
    uselocale(previous);
    freelocale(german);
}

TEST(NumberParse, AgreesWithStrtodAndReadsDoubleToStringBack) {
    std::mt19937_64 random(20241217);
    const char* pieces = "0123456789";
    for (int n = 0; n < 100000; ++n) {
        std::string text;
        if (random() % 4 == 0)
            text += random() % 2 ? "-" : "+";
        for (int k = int(random() % 8); k > 0; --k)
            text += pieces[random() % 10];
        if (random() % 2) {
            text += ".";
            for (int k = int(random() % 8); k > 0; --k)
                text += pieces[random() % 10];
        }
        if (text.find_first_of(pieces) == std::string::npos)
            text += pieces[random() % 10];
        if (random() % 3 == 0) {
            text += random() % 2 ? "e" : "E";
            if (random() % 2)
                text += random() % 2 ? "-" : "+";
            text += std::to_string(random() % 330);
        }
        ASSERT_EQ(parseDouble(ascii(text)), std::strtod(text.c_str(), nullptr)) << text;

        double x = std::bit_cast<double>(random());
        if (std::isfinite(x)) {
            ASSERT_EQ(parseDouble(doubleToString(x)), x) << x;
        }
    }
}

namespace {

struct Counted {
    int count = 1;
    void release() { --count; }
};

} // namespace

TEST(RefNodeList, PushFrontAndClear) {
    Counted owned, borrowed;
    {
        TRefNodeList<Counted> list;
        auto* first = list.pushFront();
        first->reference = &borrowed;
        first->value1 = 5;
        auto* second = list.pushFront();
        EXPECT_EQ(list.getHead(), second);
        EXPECT_EQ(second->next, first);
        EXPECT_EQ(second->reference, nullptr);
        EXPECT_FALSE(second->owning);
        EXPECT_EQ(second->value1, 0);
        EXPECT_EQ(second->value2, 0);
        second->reference = &owned;
        second->owning = true;
        list.clear();
        EXPECT_EQ(list.getHead(), nullptr);
        EXPECT_EQ(owned.count, 0);
        EXPECT_EQ(borrowed.count, 1);
        list.pushFront()->reference = &owned;
        list.getHead()->owning = true;
    }
    // The destructor clears too.
    EXPECT_EQ(owned.count, -1);
}
