#include "tessel/CLatin1CharEncoding.h"
#include "tessel/CRect.h"
#include "tessel/CUTF16CharEncoding.h"
#include "tessel/IString.h"
#include "tessel/compareNoCase.h"
#include "tessel/processMutex.h"
#include "tessel/stringConv.h"
#include "tessel/utf8Offset.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <string>
#include <thread>
#include <vector>

using namespace tessel;

namespace {

TEST(Utf8OffsetTest, ByteOffsetsBecomeCharacterIndexes) {
    struct Case {
        const char16_t* wide;
        int32_t byteOffset;
        int32_t expected;
    };
    const Case cases[] = {
        {u"a\u00E9", 0, 0},
        {u"a\u00E9", 1, 1},
        {u"a\u00E9", 2, -1}, // inside the two bytes of U+00E9
        {u"a\u00E9", 3, 2},
        {u"a\u00E9", 4, -1}, // beyond the text
        {u"\u20ACx", 3, 1},
        {u"\u20ACx", 4, 2},
        {u"", 1, -1},
        {u"ab", -1, -1},
        // After an emoji (one character, two units, four bytes) the index counts units.
        {u"x\U0001F600y", 1, 1},
        {u"x\U0001F600y", 3, -1},
        {u"x\U0001F600y", 5, 3},
        {u"x\U0001F600y", 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        String wide(c.wide);
        EXPECT_EQ(utf8OffsetToCharIndex(toUTF8(wide), wide, c.byteOffset), c.expected);
    }
}

// The offsets of every character start of a mixed text agree with a real UTF-8 form.
TEST(Utf8OffsetTest, AgreesWithTheConvertedText) {
    const std::u16string text = u"Gr\u00FC\u00DFe \u20AC\U0001F600 \u4E2D\u6587!";
    std::string utf8 = utf8StringFromWide(text);
    String wide(text.c_str());
    size_t unit = 0;
    for (size_t byte = 0; byte <= utf8.size(); ++byte) {
        bool starts = byte == utf8.size() || (uint8_t(utf8[byte]) & 0xC0) != 0x80;
        int32_t index = utf8OffsetToCharIndex(fromUTF8(utf8.c_str()), wide, int32_t(byte));
        if (!starts) {
            EXPECT_EQ(index, -1) << byte;
            continue;
        }
        EXPECT_EQ(index, int32_t(unit)) << byte;
        if (unit < text.size())
            unit += (text[unit] >= 0xD800 && text[unit] <= 0xDBFF) ? 2 : 1;
    }
}

TEST(ProcessMutexTest, RacingThreadsGetOneObject) {
    std::vector<IMutex*> seen(8, nullptr);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &seen, &ready] {
            ++ready;
            while (ready.load() < 8) {
            }
            P<IMutex> mutex = getProcessMutex();
            mutex->lock();
            seen[t] = mutex.get();
            mutex->unlock();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(seen[0], nullptr);
    for (IMutex* mutex : seen)
        EXPECT_EQ(mutex, seen[0]);
    EXPECT_EQ(getProcessMutex().get(), seen[0]);
    // Re-entrant for its holder.
    P<IMutex> mutex = getProcessMutex();
    mutex->lock();
    EXPECT_TRUE(mutex->tryLock(0));
    mutex->unlock();
    mutex->unlock();
}

TEST(CompareNoCaseTest, BothForms) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int full;  // compareNoCase
        int ascii; // compareNoCaseAscii
    };
    const Case cases[] = {
        {u"abc", u"ABD", -1, -1},
        {u"ABC", u"abc", 0, 0},
        {u"ab", u"abc", -1, -1},
        {u"abc", u"ab", 1, 1},
        {u"", u"", 0, 0},
        {u"", u"a", -1, -1},
        {u"Stra\u00DFE", u"STRA\u00DFe", 0, 0},
        {u"\u00C9t\u00E9", u"\u00E9T\u00C9", 0, -1}, // only the full form folds accented letters
        {u"\u0391\u0392", u"\u03B1\u03B2", 0, -1},  // Greek: 0x91 and 0xB1 as signed bytes
        {u"[", u"a", -1, -1},                       // '[' follows 'Z' but not 'z'
        {u"_", u"A", -1, -1},
        // The ASCII form maps before it takes the low byte: U+0141 stays, and its 0x41
        // sorts before 'a'.
        {u"\u0141", u"a", 1, -1},
        {u"\u0161", u"A", 1, 0}, // U+0161 ends in the byte of a
        {u"z", u"\u00E0", -1, 1}, // 0xE0 is negative as a signed byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        EXPECT_EQ(compareNoCase(c.a, c.b), c.full);
        EXPECT_EQ(compareNoCaseAscii(c.a, c.b), c.ascii);
        EXPECT_EQ(compareNoCase(c.b, c.a), -c.full);
        EXPECT_EQ(compareNoCaseAscii(c.b, c.a), -c.ascii);
    }
}

TEST(CompareNoCaseTest, AsciiFormIgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale";
    EXPECT_EQ(compareNoCaseAscii(u"\u00C9", u"\u00E9"), -1);
    EXPECT_EQ(compareNoCaseAscii(u"ABC", u"abc"), 0);
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(RectTest, IntersectionOverlapAndContainment) {
    const CRect a{0, 0, 10, 10};
    struct Case {
        CRect b;
        CRect intersection;
        bool overlaps;
    };
    const Case cases[] = {
        {{5, 5, 10, 10}, {5, 5, 5, 5}, true},
        {{10, 0, 5, 5}, {0, 0, 0, 0}, false},
        {{-5, -5, 10, 10}, {0, 0, 5, 5}, true},
        {{2, 3, 4, 5}, {2, 3, 4, 5}, true},
        {{-5, -5, 30, 30}, {0, 0, 10, 10}, true},
        {{9, 9, 1, 1}, {9, 9, 1, 1}, true},
        {{0, 10, 10, 5}, {0, 0, 0, 0}, false},
        {{-3, 2, 3, 2}, {0, 0, 0, 0}, false},
        {{20, 20, 5, 5}, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        EXPECT_EQ(intersect(a, c.b), c.intersection);
        EXPECT_EQ(intersects(a, c.b), c.overlaps);
        EXPECT_EQ(intersects(c.b, a), c.overlaps);
    }

    const CRect r{10, 20, 5, 5};
    EXPECT_TRUE(contains(r, {14, 24}));
    EXPECT_FALSE(contains(r, {15, 20}));
    EXPECT_TRUE(contains(r, {10, 20}));
    EXPECT_FALSE(contains(r, {10, 25}));
    EXPECT_FALSE(contains(r, {9, 22}));
    EXPECT_FALSE(contains(CRect{10, 20, 0, 5}, {10, 20}));
    EXPECT_FALSE(contains(CRect{10, 20, 5, -1}, {10, 20}));
    // Far-off coordinates do not overflow.
    EXPECT_EQ(intersect(CRect{2147483600, 0, 40, 10}, CRect{2147483610, 0, 37, 10}),
              (CRect{2147483610, 0, 30, 10}));
    EXPECT_FALSE(contains(CRect{2147483600, 0, 47, 10}, {-2147483647, 0}));
}

// The rows of the Latin-1 and UTF-16 encodings that other tests leave out.
TEST(EncodingEdgeTest, Latin1AndUTF16Rows) {
    ICharEncoding* latin1 = getLatin1CharEncoding().get();
    const uint8_t five[] = {'a', 'b', 'c', 'd', 0xE9};
    char32_t cp = 0;
    EXPECT_EQ(latin1->getCharOffset(five, 5, 6), -1);
    EXPECT_EQ(latin1->findPrevCharStart(five, 5, 5), 4);
    EXPECT_EQ(latin1->decodeBackward(cp, five, 5, 5), 4);
    EXPECT_EQ(cp, 0xE9u);
    EXPECT_EQ(latin1->decodeBackward(cp, five, 5, 0), -1);
    EXPECT_EQ(latin1->getEncodedSize(0x1F600), 1);

    ICharEncoding* utf16 = getUTF16CharEncoding().get();
    auto units = [](std::initializer_list<char16_t> list) {
        std::vector<uint8_t> bytes;
        for (char16_t u : list) {
            bytes.push_back(uint8_t(u & 0xFF));
            bytes.push_back(uint8_t(u >> 8));
        }
        return bytes;
    };
    const std::vector<uint8_t> highThenA = units({0xD83D, 0x0041});
    EXPECT_EQ(utf16->decodeStrict(cp, highThenA.data(), 4, 0), -1);
    EXPECT_EQ(utf16->getCharSize(highThenA.data(), 4, 0), -1);
    const std::vector<uint8_t> low = units({0xDE00, 0x0042});
    EXPECT_EQ(utf16->getCharSize(low.data(), 4, 0), -1);
    EXPECT_EQ(utf16->getCharOffset(low.data(), 4, 0), 0);
    const std::vector<uint8_t> high = units({0xD83D});
    EXPECT_EQ(utf16->decodeBackwardStrict(cp, high.data(), 2, 2), 0);
    EXPECT_EQ(cp, 0xD83Du);
    EXPECT_EQ(utf16->decodeStrict(cp, high.data(), 2, 0), -1);
    uint8_t buffer[8] = {};
    EXPECT_EQ(utf16->encode(0x1F600, buffer, 3, 0), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(utf16->encode(0x1F600, buffer, 4, 0), 4);
    EXPECT_EQ(buffer[1], 0xD8);
    EXPECT_EQ(buffer[3], 0xDE);
}

} // namespace
