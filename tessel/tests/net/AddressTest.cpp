#include "../core/CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/net/CIPAddress.h"
#include "tessel/net/CTCPAddress.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessel;
using namespace tessel::net;

namespace {

std::string text(IBase* object) {
    return textOf(object->toString());
}

std::string messageOf(const char16_t* input) {
    try {
        make<CIPAddress>()->parse(String(input));
    } catch (const CParseError& error) {
        return error.what();
    }
    return "parsed";
}

TEST(AddressTest, DottedTextsParseOrFailWithTheRightMessage) {
    struct Case {
        const char16_t* input;
        const char* message;
    };
    const Case cases[] = {
        {u"1.2.3", "Error parsing IP address."},
        {u"1.2.3.4.5", "Error parsing IP address."},
        {u"1.2.3.256", "Error parsing IP address."},
        {u"1.2.3.4 ", "Error parsing IP address."},
        {u" 1.2.3.4", "Error parsing integer."},
        {u"1..2.3", "Error parsing integer."},
        {u"1.2.3.", "Error parsing integer."},
        {u"", "Error parsing integer."},
        {u"1.2.3.99999999999", "Error parsing integer."},
        {u"1,2.3.4", "Error parsing IP address."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageOf(c.input), c.message) << textOf(String(c.input));

    struct Good {
        const char16_t* input;
        uint32_t value;
    };
    const Good good[] = {
        {u"0.0.0.0", 0},
        {u"255.255.255.255", 0xFFFFFFFFu},
        {u"192.168.0.1", 0xC0A80001u},
        {u"010.001.0.9", 0x0A010009u},
    };
    for (const Good& g : good) {
        P<CIPAddress> address = make<CIPAddress>(7);
        EXPECT_EQ(address->parse(String(g.input)), g.value);
        EXPECT_EQ(address->getIP(), g.value);
    }
    // A TCP address parses the same way and keeps its port.
    P<CTCPAddress> tcp = make<CTCPAddress>(0u, 80);
    EXPECT_EQ(tcp->parse(u"10.0.0.1"), 0x0A000001u);
    EXPECT_EQ(text(tcp), "10.0.0.1:80");
    EXPECT_THROW(tcp->parse(u"10.0.0"), CParseError);
}

TEST(AddressTest, TextFormsShowThePortOnlyWhenThereIsOne) {
    EXPECT_EQ(text(make<CIPAddress>(0xC0A80001u)), "192.168.0.1");
    EXPECT_EQ(text(make<CIPAddress>(0u)), "0.0.0.0");
    EXPECT_EQ(text(make<CTCPAddress>(0xC0A80001u, 80)), "192.168.0.1:80");
    EXPECT_EQ(text(make<CTCPAddress>(0x0A000001u, -1)), "10.0.0.1");
    EXPECT_EQ(text(make<CTCPAddress>(0x0A000001u, 0)), "10.0.0.1:0");
    EXPECT_EQ(text(make<CTCPAddress>(0xFFFFFFFFu, 65535)), "255.255.255.255:65535");
}

TEST(AddressTest, AnIPAddressEqualsATCPAddressOfTheSameHostButNeverTheReverse) {
    P<INetAddress> ip = make<CIPAddress>(0x7F000001u);
    P<INetAddress> tcp = make<CTCPAddress>(0x7F000001u, 80);
    struct Case {
        P<INetAddress> a;
        P<INetAddress> b;
        bool equal;
    };
    const Case cases[] = {
        {ip, make<CIPAddress>(0x7F000001u), true},
        {ip, make<CIPAddress>(0x7F000002u), false},
        {ip, tcp, true},
        {tcp, ip, false},
        {tcp, make<CTCPAddress>(0x7F000001u, 80), true},
        {tcp, make<CTCPAddress>(0x7F000001u, 81), false},
        {tcp, make<CTCPAddress>(0x7F000002u, 80), false},
        {tcp, make<CTCPAddress>(0x7F000001u, -1), false},
        {ip, nullptr, false},
        {tcp, nullptr, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].a->equals(cases[i].b), cases[i].equal) << "case " << i;
}

TEST(AddressTest, ClonesAreIndependentCopiesOfTheSameClass) {
    P<CTCPAddress> tcp = make<CTCPAddress>(make<CIPAddress>(0x01020304u).get(), 8080);
    P<INetAddress> copy = tcp->clone();
    ASSERT_NE(dynamic_cast<CTCPAddress*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->equals(tcp));
    tcp->setPort(1);
    tcp->setIP(5);
    EXPECT_EQ(text(copy), "1.2.3.4:8080");
    EXPECT_EQ(tcp->getPort(), 1);

    P<CIPAddress> ip = make<CIPAddress>(0x01020304u);
    P<INetAddress> ipCopy = ip->clone();
    ASSERT_NE(dynamic_cast<CIPAddress*>(ipCopy.get()), nullptr);
    ASSERT_EQ(dynamic_cast<ITCPAddress*>(ipCopy.get()), nullptr);
    ip->setIP(0);
    EXPECT_EQ(text(ipCopy), "1.2.3.4");
}

} // namespace
