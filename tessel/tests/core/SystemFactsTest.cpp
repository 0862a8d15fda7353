#include "CommandOutput.h"
#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CArray.h"
#include "tessel/IDisplayInformation.h"
#include "tessel/IGraphicsAdapter.h"
#include "tessel/INetworkAdapterInformation.h"
#include "tessel/IProcessorInformation.h"
#include "tessel/ISystem.h"
#include "tessel/cast.h"
#include "tessel/win32/CDisplayInformation.h"
#include "tessel/CMacAddress.h"
#include "tessel/win32/displayDevices.h"
#include "tessel/win32/networkAdapterKinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace tessel;
using namespace tessel::win32;
using streamtest::TempFolder;

namespace {

// One interface of a fixture sysfs net folder.
struct SInterface {
    const char* name;
    const char* type;          // null: no type file
    std::vector<const char*> folders;
    std::vector<const char*> files;
    const char* wirelessLink;  // a phy80211 link's target, or null
    bool kept;
};

const std::vector<SInterface> kInterfaces = {
    {"eth0", "1\n", {"device", "statistics"}, {"address"}, nullptr, true},
    {"wlan0", "1\n", {"device", "wireless"}, {}, nullptr, true},
    {"wlp3s0", "1\n", {"device"}, {}, "../../ieee80211/phy0", true},
    // A virtual Ethernet adapter (no device behind it) counts as Ethernet.
    {"veth1", "1\n", {}, {}, nullptr, true},
    {"lo", "772\n", {}, {}, nullptr, false},
    {"tun0", "65534\n", {}, {"tun_flags"}, nullptr, false},
    {"tap0", "1\n", {}, {"tun_flags"}, nullptr, false},
    {"br0", "1\n", {"bridge", "brif"}, {}, nullptr, false},
    {"sit0", "776\n", {}, {}, nullptr, false},
    {"wg0", "65534\n", {}, {}, nullptr, false},
    {"odd0", "one\n", {}, {}, nullptr, false},
    {"notype0", nullptr, {}, {}, nullptr, false},
};

class NetworkAdapterKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const SInterface& item : kInterfaces) {
            const std::filesystem::path folder = net / item.name;
            std::filesystem::create_directories(folder);
            if (item.type)
                std::ofstream(folder / "type") << item.type;
            for (const char* sub : item.folders)
                std::filesystem::create_directories(folder / sub);
            for (const char* file : item.files)
                std::ofstream(folder / file) << "0x1002\n";
            if (item.wirelessLink)
                std::filesystem::create_symlink(item.wirelessLink, folder / "phy80211");
        }
    }

    TempFolder temp;
    std::filesystem::path net = temp.file("class/net");
};

TEST_F(NetworkAdapterKindsTest, EthernetAndWifiAreKeptLoopbackTunnelsAndBridgesDropped) {
    for (const SInterface& item : kInterfaces)
        EXPECT_EQ(isEthernetOrWireless(net.string(), item.name), item.kept) << item.name;
    // Gone since listed, or a name that would leave the folder.
    for (const char* name : {"gone0", "", ".", "..", "../net/eth0", "eth0/"})
        EXPECT_FALSE(isEthernetOrWireless(net.string(), name)) << name;
    EXPECT_FALSE(isEthernetOrWireless(temp.file("no-such-folder"), "eth0"));
}

TEST_F(NetworkAdapterKindsTest, TheSelectionKeepsTheFactsOfTheKeptInTheirOrder) {
    std::vector<SNetworkAdapterFacts> facts;
    uint8_t last = 0;
    for (const char* name : {"lo", "wlp3s0", "br0", "eth0", "tun0", "gone0", "veth1", "tap0"}) {
        SNetworkAdapterFacts adapter;
        adapter.name = name;
        adapter.physicalAddress = {0x02, 0x00, 0x00, 0x00, 0x00, ++last};
        facts.push_back(adapter);
    }
    std::vector<std::string> kept;
    for (const P<INetworkAdapterInformation>& adapter : selectNetworkAdapters(facts, net.string()))
        kept.push_back(textOf(adapter->getFriendlyName()) + " " + textOf(adapter->getMacAddress()->toString()));
    EXPECT_EQ(kept, (std::vector<std::string>{"wlp3s0 02-00-00-00-00-02", "eth0 02-00-00-00-00-04",
                                              "veth1 02-00-00-00-00-07"}));
    EXPECT_TRUE(selectNetworkAdapters({}, net.string()).empty());
}

// The names `ip` lists as Ethernet links (Wi-Fi included), without bridges and tun/tap.
std::set<std::string> ethernetLinksOfIp() {
    std::istringstream lines(commandOutput(
        "ip -j -d link | jq -r '.[] | select(.link_type == \"ether\") "
        "| select(((.linkinfo.info_kind) // \"\") as $k | $k != \"bridge\" and $k != \"tun\") | .ifname'"));
    std::set<std::string> names;
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty())
            names.insert(line);
    return names;
}

TEST(SystemFactsTest, NetworkAdaptersAgreeWithIp) {
    const std::set<std::string> before = ethernetLinksOfIp();
    std::set<std::string> ours;
    for (P<IEnum> adapters = getSystem()->getNetworkAdapters(); adapters->hasMoreElements();) {
        P<IBase> item = adapters->nextMutable();
        auto* adapter = queryCast<INetworkAdapterInformation>(item.get());
        ASSERT_TRUE(adapter);
        EXPECT_TRUE(ours.insert(textOf(adapter->getFriendlyName())).second);
    }
    const std::set<std::string> after = ethernetLinksOfIp();
    // Adapters that came or went while we looked may be on either side.
    for (const std::string& name : before)
        if (after.count(name)) {
            EXPECT_TRUE(ours.count(name)) << name;
        }
    for (const std::string& name : ours)
        EXPECT_TRUE(before.count(name) || after.count(name)) << name;
    EXPECT_FALSE(ours.count("lo"));
}

TEST(SystemFactsTest, GraphicsAdaptersAreTheDrmCardsWithADevice) {
    const std::string cards =
        commandOutput("ls -d /sys/class/drm/card*/device 2>/dev/null | grep -cE '/card[0-9]+/device$'");
    P<IArray> adapters = getSystem()->getGraphicsAdapters();
    EXPECT_EQ(std::to_string(adapters->getSize()), cards.empty() ? "0" : cards);
    for (int32_t i = 0; i < adapters->getSize(); ++i)
        EXPECT_TRUE(dynamic_cast<IGraphicsAdapter*>(adapters->get(i))) << i;
    // Each call makes a new list.
    EXPECT_NE(getSystem()->getGraphicsAdapters().get(), adapters.get());
}

TEST(SystemFactsTest, TheProcessorAgreesWithCpuinfo) {
    P<IProcessorInformation> processor = getSystem()->getProcessorInformation();
    ASSERT_TRUE(processor);
    EXPECT_NE(getSystem()->getProcessorInformation().get(), processor.get());
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_EQ(textOf(processor->getVendor()),
              commandOutput("grep -m1 '^vendor_id' /proc/cpuinfo | sed 's/^[^:]*: *//'"));
#endif
}

std::vector<P<IDisplayInformation>> twoDisplays() {
    SDisplayMode left;
    left.width = 1280;
    left.height = 1024;
    left.bitsPerPixel = 24;
    SDisplayMode right = left;
    right.x = 1280;
    return {make<CDisplayInformation>("Left", left, std::vector<SDisplayMode>{left}),
            make<CDisplayInformation>("Right", right, std::vector<SDisplayMode>{})};
}

TEST(SystemFactsTest, DisplayDevicesComeFromTheInstalledReader) {
    // No GUI area: no displays.
    EXPECT_TRUE(getSystem()->getDisplayDevices()->isEmpty());
    setDisplayDeviceReader(&twoDisplays);
    P<IArray> displays = getSystem()->getDisplayDevices();
    setDisplayDeviceReader(nullptr);
    ASSERT_EQ(displays->getSize(), 2);
    std::vector<std::string> names;
    for (int32_t i = 0; i < displays->getSize(); ++i) {
        auto* display = dynamic_cast<IDisplayInformation*>(displays->get(i));
        ASSERT_TRUE(display);
        names.push_back(textOf(display->getName()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Left", "Right"}));
    int32_t x = 0, y = 0, width = 0, height = 0;
    dynamic_cast<IDisplayInformation*>(displays->get(1))->getBounds(x, y, width, height);
    EXPECT_EQ(x, 1280);
    EXPECT_EQ(width, 1280);
    EXPECT_TRUE(getSystem()->getDisplayDevices()->isEmpty());
}

} // namespace
