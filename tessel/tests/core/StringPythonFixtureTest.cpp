#include "ScanningTestText.h"
#include "tessel/CString.h"
#include "tessel/String.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tessel;
using namespace scanning;

namespace {

// "-" is the empty text, else code points in hexadecimal joined by ".".
std::u32string parseText(const std::string& field) {
    std::u32string text;
    if (field == "-")
        return text;
    std::istringstream in(field);
    std::string part;
    while (std::getline(in, part, '.'))
        text.push_back(char32_t(std::stoul(part, nullptr, 16)));
    return text;
}

struct Case {
    int line;
    std::string op;
    std::vector<std::string> fields;
};

std::vector<Case> readCases() {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/scanning/python_cases.txt");
    std::vector<Case> cases;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        Case c{number, {}, {}};
        words >> c.op;
        std::string field;
        while (words >> field)
            c.fields.push_back(field);
        cases.push_back(c);
    }
    return cases;
}

bool contains(const std::u32string& text, const std::u32string& pattern) {
    return text.find(pattern) != std::u32string::npos;
}

} // namespace

// The library's replace, count and trims against what Python's str answers for the same
// texts, in every encoding that can hold them and over slices.
TEST(StringPythonFixture, ReplaceCountAndStripAgreeWithPython) {
    const std::vector<Case> cases = readCases();
    ASSERT_GT(cases.size(), 300u);
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        const std::u32string text = parseText(c.fields.at(0));
        const std::u32string pattern = parseText(c.fields.at(1));
        for (const Variant& v : variantsFor(text + pattern)) {
            SCOPED_TRACE(v.name);
            const String subject = makeVariant(v, text);
            const String patternString = stringOf(pattern, UTF16);
            if (c.op == "replace") {
                const std::u32string replacement = parseText(c.fields.at(2));
                // Latin-1 writes "?" for what it cannot hold; Python knows nothing of that.
                if (v.encoding == LATIN1 && !holds(LATIN1, replacement))
                    continue;
                const String result(subject->replace(patternString, stringOf(replacement, UTF32)));
                ASSERT_EQ(codePoints(result), parseText(c.fields.at(3)));
                if (!contains(text, pattern)) {
                    EXPECT_EQ(result.get(), subject.get());
                    continue;
                }
                // Stays in its encoding unless the encoding cannot hold the replacement.
                EXPECT_EQ(result->getEncodingId(), holds(v.encoding, replacement) ? v.encoding : UTF8);
                EXPECT_TRUE(result->isZeroTerminated());
                if (pattern.size() == 1 && replacement.size() == 1) {
                    const String single(subject->replace(pattern[0], replacement[0]));
                    EXPECT_EQ(codePoints(single), codePoints(result));
                }
            } else if (c.op == "count") {
                const int32_t expected = std::stoi(c.fields.at(2));
                EXPECT_EQ(subject->count(patternString), expected);
                const String list[] = {patternString, String()};
                EXPECT_EQ(subject->countOf(TextList<String>(list)), expected);
            } else {
                const TextRef<char32_t> set(pattern.data(), int32_t(pattern.size()));
                const String result(c.op == "strip"    ? subject->trim(set)
                                    : c.op == "lstrip" ? subject->trimLeft(set)
                                                       : subject->trimRight(set));
                EXPECT_EQ(codePoints(result), parseText(c.fields.at(2)));
                EXPECT_FALSE(result->isNull());
            }
            ++checked;
        }
    }
    // Most cases run in several encodings.
    EXPECT_GT(checked, 1000);
}
