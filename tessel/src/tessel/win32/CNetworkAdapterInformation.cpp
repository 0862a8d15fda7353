#include "tessel/win32/CNetworkAdapterInformation.h"

#include "tessel/stringConv.h"
#include "tessel/win32/udevNames.h"

#include <algorithm>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace tessel::win32 {

namespace {

String textOf(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

} // namespace

CNetworkAdapterInformation::CNetworkAdapterInformation(const SNetworkAdapterFacts& facts)
    : m_description(textOf(facts.description.empty() ? facts.name : facts.description)),
      m_friendlyName(textOf(facts.friendlyName.empty() ? facts.name : facts.friendlyName)),
      m_dnsSuffix(textOf(facts.dnsSuffix)), m_dhcpEnabled(facts.dhcpEnabled), m_physical(facts.physical),
      m_busType(facts.busType) {
    if (facts.physicalAddress.empty()) {
        m_macAddress = make<CMacAddress>(String(u"00-00-00-00-00-00"));
    } else {
        CMacAddress::Bytes bytes{};
        std::copy_n(facts.physicalAddress.begin(), std::min(facts.physicalAddress.size(), bytes.size()), bytes.begin());
        m_macAddress = make<CMacAddress>(bytes);
    }
}

std::vector<SNetworkAdapterFacts> readNetworkAdapterFacts() {
    std::vector<SNetworkAdapterFacts> adapters;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return adapters;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name || !entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        const std::string name = entry->ifa_name;
        if (std::any_of(adapters.begin(), adapters.end(), [&](const auto& known) { return known.name == name; }))
            continue;
        SNetworkAdapterFacts facts;
        facts.name = name;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        const size_t length = std::min<size_t>(link->sll_halen, sizeof link->sll_addr);
        facts.physicalAddress.assign(link->sll_addr, link->sll_addr + length);
        const std::string sysPath = "/sys/class/net/" + name;
        struct stat info {};
        facts.physical = stat((sysPath + "/device").c_str(), &info) == 0;
        facts.description = modelNameOfDevice(sysPath);
        adapters.push_back(std::move(facts));
    }
    freeifaddrs(list);
    return adapters;
}

std::vector<P<INetworkAdapterInformation>> readNetworkAdapters() {
    std::vector<P<INetworkAdapterInformation>> adapters;
    for (const SNetworkAdapterFacts& facts : readNetworkAdapterFacts())
        adapters.push_back(make<CNetworkAdapterInformation>(facts));
    return adapters;
}

} // namespace tessel::win32
