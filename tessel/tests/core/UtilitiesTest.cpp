#include "CoreTestText.h"

#include "tessel/CMersenneTwisterRandomNumberGenerator.h"
#include "tessel/CSystemExitAction.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/utilities.h"
#include "tessel/win32/CSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <random>
#include <string>

using namespace tessel;

TEST(RandomNumberTest, SequencesAreThoseOfTheStandardMT19937) {
    for (uint32_t seed : {0u, 1u, 42u, 5489u, 123456789u, 0x80000000u, 0xFFFFFFFFu}) {
        CMersenneTwisterRandomNumberGenerator ours(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(ours.generate(), reference()) << "seed " << seed << ", output " << i;
    }
}

TEST(RandomNumberTest, TheTenThousandthOutputOfTheDefaultSeed) {
    CMersenneTwisterRandomNumberGenerator generator(5489);
    uint32_t value = 0;
    for (int i = 0; i < 10000; ++i)
        value = generator.generate();
    EXPECT_EQ(value, 4123659995u);
}

TEST(RandomNumberTest, ReseedingStartsTheSequenceAgain) {
    CMersenneTwisterRandomNumberGenerator a(7), b(7);
    const uint32_t first = a.generate();
    for (int i = 0; i < 700; ++i) // past one regeneration of the state
        a.generate();
    a.seed(7);
    EXPECT_EQ(a.generate(), first);
    EXPECT_EQ(b.generate(), first);

    P<CMersenneTwisterRandomNumberGenerator> shared = getRandomNumberGenerator();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared.get(), getRandomNumberGenerator().get());
    shared->generate();
}

TEST(DataSizeTest, TextsOfSizes) {
    struct Case {
        int64_t size;
        int32_t unit;
        int32_t precision;
        const char* text;
    };
    const Case cases[] = {
        {0, -1, 1, "0.0 Bytes"},
        {949, -1, 1, "949.0 Bytes"},
        {950, -1, 1, "0.9 KB"},
        {999, -1, 1, "1.0 KB"},
        {1023, -1, 1, "1.0 KB"},
        {1536, -1, 1, "1.5 KB"},
        {1048576, -1, 1, "1.0 MB"},
        {int64_t(5) << 30, -1, 1, "5.0 GB"},
        {int64_t(3) << 40, -1, 2, "3.00 TB"},
        // TB is the largest unit chosen.
        {int64_t(2000) << 40, -1, 1, "2000.0 TB"},
        {-5000, -1, 1, "-5000.0 Bytes"},
        {1536, 0, 0, "1536 Bytes"},
        {1536, 1, 3, "1.500 KB"},
        {int64_t(1) << 50, 5, 1, "1.0 TB"},
        {int64_t(1) << 40, 2, 1, "1048576.0 MB"},
        {std::numeric_limits<int64_t>::max(), -1, 1, "8388608.0 TB"},
        // A huge unit index still returns at once.
        {12345, std::numeric_limits<int32_t>::max(), 1, "0.0 TB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(formatDataSize(c.size, c.unit, c.precision)), c.text)
            << c.size << " unit " << c.unit << " precision " << c.precision;
    EXPECT_EQ(textOf(formatDataSize(2048)), "2.0 KB");
}

TEST(DataSizeTest, UnitTextsComeFromTheLocaliser) {
    const char* defaults[] = {"Bytes", "KB", "MB", "GB", "TB"};
    for (int32_t unit = 0; unit < 5; ++unit)
        EXPECT_EQ(textOf(getDataSizeUnitText(unit)), defaults[unit]);
    EXPECT_TRUE(getDataSizeUnitText(5)->isNull());
    EXPECT_TRUE(getDataSizeUnitText(-1)->isNull());
    // A unit index below -1 is a given unit with no text of its own.
    EXPECT_EQ(textOf(formatDataSize(7, -2, 1)), "7.0 ");

    P<IStringLocalizer> localizer = getStringLocalizer();
    localizer->setTranslation(u"tessel.dataSize.KB", u"KiB");
    localizer->setTranslation(u"tessel.dataSize.Bytes", u"Byte");
    EXPECT_EQ(textOf(formatDataSize(1536)), "1.5 KiB");
    EXPECT_EQ(textOf(formatDataSize(12)), "12.0 Byte");
    // A null text does not count, so the defaults answer again.
    localizer->setTranslation(u"tessel.dataSize.KB", String());
    localizer->setTranslation(u"tessel.dataSize.Bytes", String());
    EXPECT_EQ(textOf(formatDataSize(1536)), "1.5 KB");
}

TEST(NumberHelpersTest, GcdFollowsEuclidOnSignedRemainders) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t a, b, result;
    };
    const Case cases[] = {
        {0, 5, 1},      {5, 0, 1},        {0, 0, 1},     {12, 8, 4},       {8, 12, 4},
        {-12, 8, -4},   {12, -8, 4},      {-12, -8, -4}, {7, 13, 1},       {13, 13, 13},
        {kMin, -1, -1}, {kMin, kMin, kMin}, {kMin, 6, -2}, {1920, 1080, 120}, {-1, kMin, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gcd(c.a, c.b), c.result) << c.a << ", " << c.b;

    // Whatever the signs, the magnitude is the standard library's greatest common divisor.
    std::mt19937 random(99);
    for (int i = 0; i < 1000; ++i) {
        const int32_t a = int32_t(random()) >> (random() % 31);
        const int32_t b = int32_t(random()) >> (random() % 31);
        if (a == 0 || b == 0 || a == kMin || b == kMin)
            continue;
        EXPECT_EQ(std::abs(gcd(a, b)), std::gcd(a, b)) << a << ", " << b;
    }
}

TEST(NumberHelpersTest, RoundToIntTakesHalvesUp) {
    EXPECT_EQ(roundToInt(2.5), 3);
    EXPECT_EQ(roundToInt(-2.5), -2);
    EXPECT_EQ(roundToInt(2.4999), 2);
    EXPECT_EQ(roundToInt(-0.5), 0);
    EXPECT_EQ(roundToInt(-0.51), -1);
    EXPECT_EQ(roundToInt(0.0), 0);
    EXPECT_EQ(roundToInt(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(roundToInt(-1e300), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(roundToInt(std::numeric_limits<double>::infinity()), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(roundToInt(std::nan("")), 0);
    EXPECT_EQ(roundToInt(2147483646.6), 2147483647);
}

TEST(SystemExitActionTest, AsksItsSystemToEnd) {
    P<ISystem> system = make<win32::CSystem>();
    P<IAction> action = make<CSystemExitAction>(system);
    EXPECT_FALSE(system->isStopRequested());
    action->run();
    EXPECT_TRUE(system->isStopRequested());
}

TEST(SystemExitActionTest, WithoutASystemAsksTheProcessWideOne) {
    // In a child process, so that the rest of the tests keep a system that was not asked to end.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = getSystem()->isStopRequested();
            make<CSystemExitAction>()->run();
            std::_Exit(!before && getSystem()->isStopRequested() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
