#include "CoreTestText.h"
#include "tessel/CNumericBasedStringComparer.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace tessel;

namespace {

int sign(int32_t value) {
    return (value > 0) - (value < 0);
}

struct Case {
    String a;
    String b;
    int expected; // sign of compare(a, b)
};

} // namespace

TEST(NumericComparer, ProcessWideComparerIgnoresCase) {
    const P<IStringComparer> comparer = getNumericBasedStringComparer();
    const Case cases[] = {
        {String("file2"), String("file10"), -1},
        {String("File2"), String("file2"), 0},
        {String("track 9.flac"), String("Track 10.flac"), -1},
        {String("10"), String("a"), -1},
        {String("a"), String("a1"), -1},
        {String("a07"), String("a7"), 0},
        {String("007"), String("7"), 0},
        {String("a1"), String("a4000000000"), -1},
        {String("a4000000000"), String("a99999999999"), -1},
        {String("a4294967296"), String("a0"), 1},
        {String("a18446744073709551617"), String("a18446744073709551616"), 1},
        {String("x00000000000000000000000001"), String("x2"), -1},
        {String("a0"), String("a00"), 0},
        {String("a1b"), String("a1"), 1},
        {String("a1b2"), String("a1b10"), -1},
        {String("b"), String("a10"), 1},
        {String(""), String("a"), -1},
        {String(""), String(""), 0},
        {String(), String(""), 0},
        {String("1a"), String("a"), -1},
        // Only ASCII digits are digits; the full-width two is text and sorts after them.
        {String(u"a\uFF12"), String("a10"), 1},
        // Whatever the encodings.
        {String(u"Disc 10"), fromUTF8("disc 9"), 1},
        {fromLatin1("\xE9t\xE9 2"), String(u"\u00C9T\u00C9 12"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(textOf(c.a) + " vs " + textOf(c.b));
        EXPECT_EQ(sign(comparer->compare(c.a, c.b)), c.expected);
        EXPECT_EQ(sign(comparer->compare(c.b, c.a)), -c.expected);
    }
    EXPECT_EQ(getNumericBasedStringComparer().get(), comparer.get());
}

TEST(NumericComparer, CaseSensitiveComparer) {
    const P<CNumericBasedStringComparer> comparer = make<CNumericBasedStringComparer>(false);
    EXPECT_LT(comparer->compare(String("File2"), String("file2")), 0);
    EXPECT_LT(comparer->compare(String("File10"), String("file9")), 0);
    EXPECT_GT(comparer->compare(String("file10"), String("file9")), 0);
    EXPECT_EQ(comparer->compare(String("file07"), String("file7")), 0);
}

// Numbers against unsigned 64-bit arithmetic, with random leading zeros.
TEST(NumericComparer, DigitRunsCompareByValue) {
    const P<IStringComparer> comparer = getNumericBasedStringComparer();
    std::mt19937_64 random(5);
    auto text = [&](uint64_t value) {
        std::string digits = std::to_string(value);
        digits.insert(0, random() % 4, '0');
        return fromUTF8(("n" + digits + "x").c_str());
    };
    for (int i = 0; i < 2000; ++i) {
        const unsigned bits = 1 + random() % 64;
        const uint64_t mask = bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
        const uint64_t x = random() & mask;
        const uint64_t y = i % 10 == 0 ? x : random() & mask;
        const String a = text(x);
        const String b = text(y);
        SCOPED_TRACE(textOf(a) + " vs " + textOf(b));
        EXPECT_EQ(sign(comparer->compare(a, b)), (x > y) - (x < y));
    }
}

TEST(NumericComparer, SortsNamesNaturally) {
    std::vector<String> names = {String("img12.png"), String("IMG2.png"), String("img1.png"),
                                 String("img10.png"), String("img"),      String("2 intro"),
                                 String("img2.jpg"),  String("10 outro")};
    const P<IStringComparer> comparer = getNumericBasedStringComparer();
    std::stable_sort(names.begin(), names.end(),
                     [&](const String& a, const String& b) { return comparer->compare(a, b) < 0; });
    std::vector<std::string> sorted;
    for (const String& name : names)
        sorted.push_back(textOf(name));
    EXPECT_EQ(sorted, (std::vector<std::string>{"2 intro", "10 outro", "img", "img1.png", "img2.jpg", "IMG2.png",
                                                "img10.png", "img12.png"}));
}

TEST(NumericComparer, SharedComparerFromManyThreads) {
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&failures, t] {
            const P<IStringComparer> comparer = getNumericBasedStringComparer();
            for (int i = 0; i < 200; ++i) {
                if (comparer->compare(String("file2"), String("file10")) >= 0)
                    ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(8, 0));
}
