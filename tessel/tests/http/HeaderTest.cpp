#include "curlpp/http/CHTTPHeader.h"
#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <random>

using namespace tessel;
using curlpp::http::CHTTPHeader;

namespace {

std::string text(const String& s) {
    return utf8StringFromWide(std::u16string(reinterpret_cast<const char16_t*>(toWChar(s)->getData()),
                                             size_t(toWChar(s)->getByteLength() / 2)));
}

TEST(HTTPHeaderTest, StatusLines) {
    struct Case {
        const char* line;
        const char* version;
        int code;
        const char* statusText;
    } cases[] = {
        {"HTTP/1.0 404 Not Found\r\n", "HTTP/1.0", 404, "Not Found"},
        {"HTTP/1.1 200 OK\r\n", "HTTP/1.1", 200, "OK"},
        {"HTTP/2 200 \r\n", "HTTP/2", 200, ""},
        {"HTTP/3 204 \r\n", "HTTP/3", 204, ""},
        {"HTTP/1.1 302 Found", "HTTP/1.1", 302, "Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto header = make<CHTTPHeader>();
        header->parseLine(c.line);
        EXPECT_EQ(text(header->getVersion()), c.version);
        EXPECT_EQ(header->getStatusCode(), c.code);
        EXPECT_EQ(text(header->getStatusText()), c.statusText);
    }
}

TEST(HTTPHeaderTest, MalformedStatusLinesRaiseTheParseError) {
    for (const char* line : {"HTTP/1.1 200\r\n", "HTTP/1.1 200 OK\rX", "HTTP/4 200 OK\r\n", "HTTX/1.1 200 OK\r\n",
                             "HTTP/1.1 1234567890 Big\r\n"}) {
        SCOPED_TRACE(line);
        auto header = make<CHTTPHeader>();
        EXPECT_THROW(header->parseLine(line), CParseError);
    }
    auto header = make<CHTTPHeader>();
    try {
        header->parseLine("HTTP/1.1 200\r\n");
        FAIL();
    } catch (const CParseError& e) {
        EXPECT_EQ(text(e.getMessage()), "Expected char ' ' not found at postion 26 - found '\r'");
    }
}

TEST(HTTPHeaderTest, FieldsIgnoreCaseKeepTheLastValueAndMayBeEmpty) {
    auto header = make<CHTTPHeader>();
    header->parseLine("HTTP/1.1 200 OK\r\n");
    header->parseLine("Content-Length: 42\r\n");
    header->parseLine("X-Twice: first\r\n");
    header->parseLine("x-twice: second\r\n");
    header->parseLine("X-Empty:\r\n");
    header->parseLine("X-Blank:   \r\n");
    header->parseLine("Location:http://h/a b\r\n");
    header->parseLine("\r\n");
    EXPECT_EQ(text(header->getField("Content-Length")), "42");
    EXPECT_EQ(text(header->getField("content-length")), "42");
    EXPECT_EQ(text(header->getField("CONTENT-LENGTH")), "42");
    EXPECT_EQ(text(header->getField("X-Twice")), "second");
    EXPECT_EQ(text(header->getField("X-Empty")), "");
    EXPECT_EQ(text(header->getField("X-Blank")), "");
    EXPECT_EQ(text(header->getField("Location")), "http://h/a b");
    EXPECT_EQ(text(header->getField("Missing")), "");
    EXPECT_EQ(header->getStatusCode(), 200);
}

TEST(HTTPHeaderTest, WithoutStatusLineItReports200OK) {
    auto header = make<CHTTPHeader>();
    EXPECT_EQ(header->getStatusCode(), 200);
    EXPECT_EQ(text(header->getStatusText()), "OK");
    EXPECT_EQ(text(header->getVersion()), "");
}

TEST(HTTPHeaderTest, BrokenFieldLinesRaiseTheParseError) {
    for (const char* line : {"NoColon\r\n", "Name: value\rX", "Name"}) {
        SCOPED_TRACE(line);
        auto header = make<CHTTPHeader>();
        header->parseLine("HTTP/1.1 200 OK\r\n");
        EXPECT_THROW(header->parseLine(line), CParseError);
    }
}

} // namespace

namespace {

// Lines made of the characters that matter to the parser, in any order: each either
// parses or raises the parse error, and the header stays usable.
TEST(HTTPHeaderTest, ArbitraryLinesParseOrRaiseTheParseError) {
    const char alphabet[] = "HTTP/1.0 2:\r\n\r\n\t ab9";
    std::mt19937 random(40);
    for (int round = 0; round < 3000; ++round) {
        auto header = make<CHTTPHeader>();
        for (int lineIndex = 0; lineIndex < 3; ++lineIndex) {
            std::string line = lineIndex == 0 && round % 2 ? "HTTP/1.1 " : "";
            size_t length = random() % 24;
            for (size_t i = 0; i < length; ++i)
                line.push_back(alphabet[random() % (sizeof(alphabet) - 1)]);
            try {
                header->parseLine(fromCodePage(line.c_str(), int32_t(line.size())));
            } catch (const CParseError&) {
            }
        }
        header->getField("a");
        EXPECT_GE(header->getStatusCode(), 0);
    }
}

} // namespace
