#include "CommandOutput.h"
#include "CoreTestText.h"

#include "tessel/win32/CNetworkAdapterInformation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

using namespace tessel;
using namespace tessel::win32;

namespace {

TEST(NetworkAdapterInformationTest, NamesStandInForMissingTextsAndZerosForAMissingAddress) {
    SNetworkAdapterFacts facts;
    facts.name = "{6E0B8C1A-0E5D-4F6B-9D0B-8C1A0E5D4F6B}";
    P<CNetworkAdapterInformation> bare = make<CNetworkAdapterInformation>(facts);
    EXPECT_EQ(textOf(bare->getDescription()), facts.name);
    EXPECT_EQ(textOf(bare->getFriendlyName()), facts.name);
    EXPECT_EQ(textOf(bare->getDnsSuffix()), "");
    EXPECT_EQ(textOf(bare->getMacAddress()->toString()), "00-00-00-00-00-00");
    EXPECT_FALSE(bare->isDhcpEnabled());
    EXPECT_FALSE(bare->isPhysical());
    EXPECT_TRUE(bare->isVirtual());
    EXPECT_EQ(bare->getBusType(), 0);

    facts.description = "Ethernet Controller I225-V";
    facts.friendlyName = "eth0";
    facts.physicalAddress = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    facts.physical = true;
    P<CNetworkAdapterInformation> full = make<CNetworkAdapterInformation>(facts);
    EXPECT_EQ(textOf(full->getDescription()), "Ethernet Controller I225-V");
    EXPECT_EQ(textOf(full->getFriendlyName()), "eth0");
    EXPECT_EQ(textOf(full->getMacAddress()->toString()), "00-1A-2B-3C-4D-5E");
    EXPECT_TRUE(full->isPhysical());
    EXPECT_FALSE(full->isVirtual());

    // Longer hardware addresses (InfiniBand has 20 bytes) keep their first eight.
    facts.physicalAddress.assign(20, 0xAB);
    const CMacAddress::Bytes bytes = make<CNetworkAdapterInformation>(facts)->getMacAddress()->getAddress();
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0xAB; }));
}

TEST(NetworkAdapterInformationTest, InterfacesAndAddressesAgreeWithIp) {
    std::istringstream ip(commandOutput("ip -j link | jq -r '.[] | .ifname + \" \" + (.address // \"\")'"));
    std::map<std::string, std::string> expected;
    std::string line;
    while (std::getline(ip, line)) {
        const size_t space = line.find(' ');
        std::string address = line.substr(space + 1);
        std::transform(address.begin(), address.end(), address.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        std::replace(address.begin(), address.end(), ':', '-');
        expected[line.substr(0, space)] = address;
    }
    ASSERT_FALSE(expected.empty());
    std::map<std::string, std::string> ours;
    for (const SNetworkAdapterFacts& facts : readNetworkAdapterFacts()) {
        P<CNetworkAdapterInformation> adapter = make<CNetworkAdapterInformation>(facts);
        ours[facts.name] = textOf(adapter->getMacAddress()->toString());
        EXPECT_EQ(textOf(adapter->getFriendlyName()), facts.name);
        // The loopback has no device behind it.
        if (facts.name == "lo") {
            EXPECT_FALSE(adapter->isPhysical());
        }
    }
    for (const auto& [name, address] : expected) {
        ASSERT_TRUE(ours.count(name)) << name;
        // Addresses of other lengths than six bytes are not compared.
        if (address.size() == 17) {
            EXPECT_EQ(ours[name], address) << name;
        }
    }
    EXPECT_EQ(ours.size(), expected.size());
}

} // namespace
