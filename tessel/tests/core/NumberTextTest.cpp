#include "CoreTestText.h"
#include "tessel/ICharEncoding.h"
#include "tessel/numberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

using namespace tessel;

namespace {

TEST(NumberText, GFormLayoutOfShortestDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {3.0, "3"},
        {1e20, "1e+20"},
        {-1.5, "-1.5"},
        {0.0, "0"},
        {-0.0, "-0"},
        {100.0, "100"},
        {1e15, "1000000000000000"},
        {1e16, "1e+16"},
        {1e-4, "0.0001"},
        {1.5e-5, "1.5e-05"},
        {1e100, "1e+100"},
        {123.456, "123.456"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::nan(""), "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(doubleToString(c.value)), c.text) << c.text;
}

TEST(NumberText, TextIsWide) {
    EXPECT_TRUE(doubleToString(2.5)->hasEncodingId(ICharEncoding::UTF16_ID));
}

// Python's repr of the same doubles, from make_doubles.py.
TEST(NumberText, MatchesPythonReprOnFixture) {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/numbers/doubles.txt");
    ASSERT_TRUE(in) << "fixture missing";
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string bitsHex, expected;
        fields >> bitsHex >> expected;
        const double value = std::bit_cast<double>(uint64_t(std::stoull(bitsHex, nullptr, 16)));
        const std::string text = textOf(doubleToString(value));
        EXPECT_EQ(text, expected) << bitsHex;
        if (std::isfinite(value)) {
            EXPECT_EQ(std::bit_cast<uint64_t>(std::strtod(text.c_str(), nullptr)), std::bit_cast<uint64_t>(value))
                << text;
        }
        ++checked;
    }
    EXPECT_GT(checked, 600);
}

} // namespace
