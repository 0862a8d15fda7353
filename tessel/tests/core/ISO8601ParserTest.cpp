#include "CoreTestText.h"
#include "DateParserTestSupport.h"
#include "StreamTestSupport.h"
#include "tessel/CDateTime.h"
#include "tessel/CException.h"
#include "tessel/CISO8601Parser.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessel;

namespace {

std::string parseError(CISO8601Parser& parser, const char* text) {
    try {
        parser.parse(fromUTF8(text));
    } catch (const CParseError& e) {
        EXPECT_EQ(textOf(e.getName()), "Parse error");
        return textOf(e.getMessage());
    }
    return "(no error)";
}

// GNU date's reading of a timestamp, as microseconds since 1900.
int64_t gnuDateMicros(const std::string& text) {
    streamtest::TempFolder folder;
    std::string out = folder.file("date.txt");
    EXPECT_EQ(streamtest::runTool({"date", "-u", "-d", text, "+%s"}, out), 0) << text;
    return std::stoll(streamtest::readBytes(out)) * 1000000 + kUnixEpochMicros;
}

} // namespace

TEST(ISO8601Parser, ReadsDatesTimesAndZones) {
    const struct {
        const char* text;
        Fields want;
    } cases[] = {
        {"2010-05-01T10:20:30Z", {2010, 5, 1, 10, 20, 30, 1440}},
        {"20100501T102030", {2010, 5, 1, 10, 20, 30, 1440}},
        {"2010-05-01 10:20:30+02:00", {2010, 5, 1, 10, 20, 30, 120}},
        {"2010-05-01 10:20:30-0130", {2010, 5, 1, 10, 20, 30, -90}},
        {"2010-05-01T10:20:30.123456+05:45", {2010, 5, 1, 10, 20, 30, 345}},
        {"2010-05-01T10:20:30,5Z", {2010, 5, 1, 10, 20, 30, 1440}},
        {"2010-05-01T10:20:30.123456789012345678901234567890Z", {2010, 5, 1, 10, 20, 30, 1440}},
        {"1999-12-31T23:59:59+00:00", {1999, 12, 31, 23, 59, 59, 0}},
        {"2010-05-01", {2010, 5, 1, -1, -1, -1, 1440}},
        {"2010-04-31", {2010, 4, 31, -1, -1, -1, 1440}},
        {"2010-05-01T24:00:00", {2010, 5, 1, 24, 0, 0, 1440}},
        {"2010-05-01T10:20:60Z", {2010, 5, 1, 10, 20, 60, 1440}},
        // Whatever follows a complete timestamp is not read.
        {"2010-05-01T10:20:30Zjunk", {2010, 5, 1, 10, 20, 30, 1440}},
        {"2010-05-01T10:20:30 local", {2010, 5, 1, 10, 20, 30, 0}},
        {"2010-05-01T10:20:30+02:00:99", {2010, 5, 1, 10, 20, 30, 120}},
    };
    CISO8601Parser parser;
    for (const auto& c : cases)
        expectFields(parser.parse(fromUTF8(c.text)), c.want, c.text);
}

TEST(ISO8601Parser, ReportsWhatIsWrongAndWhere) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "'date-century' must be 2 digits (00-99) at '0'"},
        {"2", "'date-century' must be 2 digits (00-99) at '2'"},
        {"20x0-05-01", "'date-decade' must be 1 digits (0-9) at '4'"},
        {"201x-05-01", "'date-decade' must be 1 digits (0-9) at '6'"},
        {"2010/05/01", "'datepart-fullyear' expected ':' or '' but '/' found at '8'"},
        {"2010-5-01", "No valid month found (12)"},
        {"2010-13-01", "No valid month found (14)"},
        {"2010-05/01", "'datespec-full' expected '-' or '' but '/' found at '14'"},
        {"2010-05-32", "No valid day found (20)"},
        {"2010-05-00", "No valid day found (20)"},
        {"2010-05-01X10:20:30", "' ' or 'T' expected (20)"},
        {"2010-05-01T10", "unexpected end of stream"},
        {"2010-05-01T1:00:00", "Time hour must be 2 digits at '24'"},
        {"2010-05-01T25:00:00", "Time hour only 00-24 allowed at '26'"},
        {"2010-05-01T10-20:00", "'timespec-hour' expected ':' or '' but '-' found at '26'"},
        {"2010-05-01T10:60:00", "Time minutes only 00-59 allowed at '32'"},
        {"2010-05-01T10:2:00", "Time minutes must be 2 digits at '30'"},
        {"2010-05-01T10:20", "unexpected end of stream"},
        {"2010-05-01T10:20:3", "Time seconds must be 2 digits at '36'"},
        {"2010-05-01T10:20:61", "Time seconds only 00-58, 00-59, 00-60 (based on leap-second rules) allowed at '38'"},
        {"2010-05-01T10:20:30+2", "Time hour must be 2 digits at '42'"},
        {"2010-05-01T10:20:30+02:6", "Time minutes must be 2 digits at '48'"},
        // An offset of a whole day would read as UTC.
        {"2010-05-01T10:20:30+24:00", "Time zone offset only 00:00-23:59 allowed at '50'"},
    };
    CISO8601Parser parser;
    for (const auto& c : cases)
        EXPECT_EQ(parseError(parser, c.text), c.message) << c.text;
}

TEST(ISO8601Parser, ReusedParserForgetsTheTextBefore) {
    CISO8601Parser parser;
    parser.parse(String(u"2010-05-01T10:20:30+02:00"));
    expectFields(parser.parse(String(u"2011-06-02")), {2011, 6, 2, -1, -1, -1, 1440}, "date after time");
    EXPECT_THROW(parser.parse(String(u"2010-5-01")), CParseError);
    expectFields(parser.parse(String(u"2012-07-03T01:02:03Z")), {2012, 7, 3, 1, 2, 3, 1440}, "after a failure");
}

TEST(ISO8601Parser, InstantsAgreeWithGnuDate) {
    CISO8601Parser parser;
    for (const char* text : {"2010-05-01T10:20:30Z", "2010-05-01 10:20:30+02:00", "2010-05-01 10:20:30-0130",
                             "2010-05-01T10:20:30.250+05:45", "1969-07-20T20:17:40-05:00"}) {
        EXPECT_EQ(parser.parse(fromUTF8(text))->toTimestamp(), gnuDateMicros(text)) << text;
    }
}
