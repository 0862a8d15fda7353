#include "CoreTestText.h"

#include "tessel/CURI.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tessel;

// The fixtures in tests/data/uri are written by make_fixtures.py from Python's
// urllib.parse; each line is one case with tab-separated fields.
namespace {

std::vector<std::vector<std::string>> readFixture(const char* name, size_t fields) {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/uri/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> row;
        size_t start = 0;
        for (;;) {
            const size_t tab = line.find('\t', start);
            row.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        EXPECT_EQ(row.size(), fields) << name << ": " << line;
        if (row.size() == fields)
            rows.push_back(row);
    }
    EXPECT_FALSE(rows.empty()) << name;
    return rows;
}

String utf8(const std::string& text) {
    return fromUTF8(text.c_str(), static_cast<int32_t>(text.size()));
}

// "-" is the empty text, else code points in hexadecimal joined by ".".
std::u16string fromHex(const std::string& field) {
    std::u16string text;
    if (field == "-")
        return text;
    std::istringstream in(field);
    std::string part;
    while (std::getline(in, part, '.')) {
        char32_t c = char32_t(std::stoul(part, nullptr, 16));
        if (c >= 0x10000) {
            c -= 0x10000;
            text.push_back(char16_t(0xD800 + (c >> 10)));
            text.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            text.push_back(char16_t(c));
        }
    }
    return text;
}

std::string withoutBrackets(std::string host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return host;
}

} // namespace

TEST(URIPythonFixture, ComponentsAgreeWithUrlsplit) {
    for (const auto& row : readFixture("split.txt", 11)) {
        SCOPED_TRACE(row[0]);
        P<CURI> u = make<CURI>(utf8(row[0]));
        EXPECT_EQ(textOf(u->toString()), row[0]);
        EXPECT_EQ(textOf(u->getScheme()), row[1]);
        EXPECT_EQ(textOf(u->getRawAuthority()), row[2]);
        EXPECT_EQ(textOf(u->getRawPath()), row[3]);
        EXPECT_EQ(textOf(u->getRawQuery()), row[4]);
        EXPECT_EQ(textOf(u->getRawFragment()), row[5]);
        EXPECT_EQ(textOf(u->getRawUserInfo()), row[6]);
        EXPECT_EQ(withoutBrackets(textOf(u->getHost())), row[7]);
        EXPECT_EQ(u->getPort(), row[8] == "-" ? -1 : std::stoi(row[8]));
        EXPECT_EQ(u->hasPort(), row[8] != "-");
        EXPECT_EQ(textOf(u->getPath()), row[9]);
        EXPECT_EQ(textOf(u->toASCIIString()), row[10]);
        EXPECT_TRUE(u->isHierarchical());
        EXPECT_FALSE(u->isRelative());
    }
}

TEST(URIPythonFixture, EscapingAgreesWithQuote) {
    for (const auto& row : readFixture("quote.txt", 3)) {
        const std::u16string safe = fromHex(row[0]);
        const std::u16string text = fromHex(row[1]);
        SCOPED_TRACE(row[0] + " " + row[1]);
        const String escaped = CURI::escape(fromWChar(text.c_str(), static_cast<int32_t>(text.size())), safe.c_str());
        EXPECT_EQ(textOf(CURI::encodeNonAscii(escaped)), row[2]);
    }
}

TEST(URIPythonFixture, DecodingAgreesWithUnquote) {
    for (const auto& row : readFixture("decode.txt", 3)) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(textOf(CURI::decode(utf8(row[0]), 0)), row[1]);
        EXPECT_EQ(textOf(CURI::decode(utf8(row[0]), 128)), row[2]);
    }
}

TEST(URIPythonFixture, ResolutionAgreesWithUrljoin) {
    for (const auto& row : readFixture("resolve.txt", 3)) {
        SCOPED_TRACE(row[0] + " + " + row[1]);
        P<CURI> resolved = make<CURI>(*make<CURI>(utf8(row[0])), *make<CURI>(utf8(row[1])));
        EXPECT_EQ(textOf(resolved->toString()), row[2]);
    }
}
