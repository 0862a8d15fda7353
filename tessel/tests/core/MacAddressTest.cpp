#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CMacAddress.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

using namespace tessel;

namespace {

TEST(MacAddressTest, ParsesTheThreeFormsAndPrintsUpperCaseWithDashes) {
    for (const char* text : {"00-1a-2B-3c-4D-5e", "00:1A:2B:3C:4D:5E", "001A2B3C4D5E", "001a2b3c4d5e"}) {
        SCOPED_TRACE(text);
        P<CMacAddress> address = make<CMacAddress>(fromUTF8(text));
        EXPECT_EQ(textOf(address->toString()), "00-1A-2B-3C-4D-5E");
        const CMacAddress::Bytes& bytes = address->getAddress();
        EXPECT_EQ(bytes[0], 0x00);
        EXPECT_EQ(bytes[2], 0x2B);
        EXPECT_EQ(bytes[5], 0x5E);
    }
    // Wide text too.
    EXPECT_EQ(textOf(make<CMacAddress>(String(u"fF:eE:dD:cC:bB:aA"))->toString()), "FF-EE-DD-CC-BB-AA");
}

TEST(MacAddressTest, RawBytesAreKeptWhole) {
    CMacAddress::Bytes raw = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01, 0x77, 0x88};
    P<CMacAddress> address = make<CMacAddress>(raw);
    EXPECT_EQ(address->getAddress(), raw);
    EXPECT_EQ(textOf(address->toString()), "DE-AD-BE-EF-00-01");
}

TEST(MacAddressTest, RefusesMalformedTexts) {
    for (const char* text : {
             "00-1A-2B-3C-4D-5",   // 16 characters
             "00-1A-2B-3C-4D-5E-", // 18
             "00-1A-2B:3C-4D-5E",  // a token of 5 characters
             "00.1A.2B.3C.4D.5E",  // no "-" and no ":"
             "00-1A-2G-3C-4D-5E",  // not hexadecimal
             "001A2B3C4D5Z",
             "00--1A2B-3C-4D-5E",
             "0-01A-2B-3C-4D-5E",
             " 0-1A-2B-3C-4D-5E",
             "",
         }) {
        SCOPED_TRACE(text);
        try {
            make<CMacAddress>(fromUTF8(text));
            FAIL() << "accepted";
        } catch (const CException& e) {
            EXPECT_EQ(textOf(e.getMessage()), std::string("Could not parse mac address '") + text + "'");
        }
    }
}

// Every interface of this machine reports its address as lower-case text with colons.
TEST(MacAddressTest, AddressesOfThisMachinesInterfaces) {
    namespace fs = std::filesystem;
    int checked = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/sys/class/net", error)) {
        std::ifstream in(entry.path() / "address");
        std::string text;
        if (!std::getline(in, text) || text.size() != 17)
            continue; // tunnels and the like have no 6-byte address
        SCOPED_TRACE(entry.path().string() + ": " + text);
        std::string expected = text;
        std::transform(expected.begin(), expected.end(), expected.begin(),
                       [](char c) { return c == ':' ? '-' : char(std::toupper(static_cast<unsigned char>(c))); });
        EXPECT_EQ(textOf(make<CMacAddress>(fromUTF8(text.c_str()))->toString()), expected);
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "no network interface with a 6-byte address";
}

} // namespace
