#include "CoreTestText.h"
#include "DateParserTestSupport.h"
#include "StreamTestSupport.h"
#include "tessel/CDateTime.h"
#include "tessel/CDateTimeParserRFC2822.h"
#include "tessel/CException.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace tessel;

namespace {

// "name: message" of the failure.
std::string failure(CDateTimeParserRFC2822& parser, const char* text) {
    try {
        parser.parse(fromUTF8(text));
    } catch (const CException& e) {
        return textOf(e.getName()) + ": " + textOf(e.getMessage());
    }
    return "(no error)";
}

} // namespace

TEST(DateTimeParserRFC2822, ReadsDatesWithTheirZones) {
    const struct {
        const char* text;
        Fields want;
    } cases[] = {
        {"Sat, 01 May 2010 00:00:00 +0000", {2010, 5, 1, 0, 0, 0, 0}},
        {"Sat, 01 May 2010 10:20:30 +0200", {2010, 5, 1, 10, 20, 30, 120}},
        {"Sat, 01 May 2010 10:20:30 +0130", {2010, 5, 1, 10, 20, 30, 90}},
        {"Sat, 01 May 2010 10:20:30 -0130", {2010, 5, 1, 10, 20, 30, -90}},
        {"Sat, 01 May 2010 10:20 GMT", {2010, 5, 1, 10, 20, 0, 1440}},
        {"Sat, 01 May 2010 10:20:30 UT ", {2010, 5, 1, 10, 20, 30, 1440}},
        {"  Fri,\t31  Dec 1999 23:59:60   -2359", {1999, 12, 31, 23, 59, 60, -1439}},
        // A bare number is no zone.
        {"Sat, 01 May 2010 10:20:30 0", {2010, 5, 1, 10, 20, 30, CDateTime::ZONE_NONE}},
    };
    CDateTimeParserRFC2822 parser;
    for (const auto& c : cases)
        expectFields(parser.parse(fromUTF8(c.text)), c.want, c.text);
}

TEST(DateTimeParserRFC2822, ReportsTheWrongPart) {
    const std::string own = "RFC2822 DateTime Parser Exception: ";
    const std::string parse = "Parse error: ";
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"Xyz, 01 May 2010 10:20:30 GMT", own + "No valid day name found"},
        {"01 May 2010 10:20:30 GMT", own + "No valid day name found"},
        {"Saturday, 01 May 2010 10:20:30 GMT", parse + "Expected char ',' not found at postion 8 - found 'u'"},
        {"Sat 01 May 2010 10:20:30 GMT", parse + "Expected char ',' not found at postion 8 - found ' '"},
        {"Sat, 1 May 2010 10:20:30 GMT", own + "No valid day found"},
        {"Sat, 32 May 2010 10:20:30 GMT", own + "No valid day found"},
        {"Sat, May 2010 10:20:30 GMT", own + "No valid day found"},
        {"Sat, 01 Foo 2010 10:20:30 GMT", own + "No valid month name found"},
        {"Sat, 01 Ma 2010 10:20:30 GMT", own + "No valid month name found"},
        {"Sat, 01 May 0010 10:20:30 GMT", own + "No valid year found"},
        {"Sat, 01 May 210 10:20:30 GMT", own + "No valid year found"},
        {"Sat, 01 May 20100 10:20:30 GMT", own + "No valid year found"},
        {"Sat, 01 May 201000000000000000000000 10:20:30 GMT", own + "No valid year found"},
        {"Sat, 01 May 2010 24:00:00 GMT", own + "No valid hour found"},
        {"Sat, 01 May 2010 1:00:00 GMT", own + "No valid hour found"},
        {"Sat, 01 May 2010 10.20 GMT", parse + "Expected char ':' not found at postion 40 - found '.'"},
        {"Sat, 01 May 2010 10:60:00 GMT", own + "No valid minute found"},
        {"Sat, 01 May 2010 10:20:61 GMT", own + "No valid second found"},
        {"Sat, 01 May 2010 10:20 EST", own + "No valid zone found"},
        {"Sat, 01 May 2010 10:20:30 +130", own + "No valid zone found"},
        {"Sat, 01 May 2010 10:20:30 +x130", own + "No valid zone found"},
        // Offsets of a day or more would read as UTC or local time.
        {"Sat, 01 May 2010 10:20:30 +2400", own + "No valid zone found"},
        {"Sat, 01 May 2010 10:20:30 +0160", own + "No valid zone found"},
        {"Sat, 01 May 2010 10:20:30", parse + "end of stream found while advancing ignored chars"},
        // The zone name is read three characters long.
        {"Sat, 01 May 2010 10:20:30 UT", parse + "unexpected end of stream"},
    };
    CDateTimeParserRFC2822 parser;
    for (const auto& c : cases)
        EXPECT_EQ(failure(parser, c.text), c.message) << c.text;
}

TEST(DateTimeParserRFC2822, ReusedParserForgetsTheTextBefore) {
    CDateTimeParserRFC2822 parser;
    parser.parse(String(u"Sat, 01 May 2010 10:20:30 +0200"));
    expectFields(parser.parse(String(u"Sun, 02 May 2010 11:21 GMT")), {2010, 5, 2, 11, 21, 0, 1440}, "no seconds");
    expectFields(parser.parse(String(u"Mon, 03 May 2010 12:22:32 1")), {2010, 5, 3, 12, 22, 32, CDateTime::ZONE_NONE},
                 "no zone");
}

TEST(DateTimeParserRFC2822, ExceptionKeepsNameAndMessageWhenCopied) {
    CDateTimeParserRFC2822Exception original(String(u"No valid day found"));
    CDateTimeParserRFC2822Exception copy(original);
    EXPECT_EQ(textOf(copy.getName()), "RFC2822 DateTime Parser Exception");
    EXPECT_EQ(textOf(copy.getMessage()), "No valid day found");
    EXPECT_STREQ(copy.what(), "No valid day found");
}

TEST(DateTimeParserRFC2822, InstantsAgreeWithPythonMailLibrary) {
    const std::vector<std::string> texts = {
        "Sat, 01 May 2010 00:00:00 +0000", "Sat, 01 May 2010 10:20:30 +0200", "Sat, 01 May 2010 10:20:30 -0130",
        "Sat, 01 May 2010 10:20 GMT",      "Sat, 01 May 2010 10:20:30 UT ",   "Thu, 29 Feb 2024 23:59:59 +1345",
    };
    streamtest::TempFolder folder;
    std::vector<std::string> arguments = {"python3",
                                          std::string(TESSEL_TEST_DATA) + "/dateparsers/rfc2822_instants.py"};
    arguments.insert(arguments.end(), texts.begin(), texts.end());
    ASSERT_EQ(streamtest::runTool(arguments, folder.file("python.txt")), 0);
    std::istringstream lines(streamtest::readBytes(folder.file("python.txt")));
    CDateTimeParserRFC2822 parser;
    for (const std::string& text : texts) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << text;
        EXPECT_EQ(parser.parse(fromUTF8(text.c_str()))->toTimestamp(), std::stoll(line) * 1000000 + kUnixEpochMicros)
            << text;
    }
}
