#pragma once

#include "tessel/CObject.h"
#include "tessel/INetworkAdapterInformation.h"
#include "tessel/win32/IWin32NetworkAdapterInformation.h"

#include <string>
#include <vector>

namespace tessel::win32 {

struct SNetworkAdapterFacts {
    std::string name;
    std::string description;
    std::string friendlyName;
    std::string dnsSuffix;
    // The hardware address as the kernel reports it; empty when the adapter has none.
    std::vector<uint8_t> physicalAddress;
    bool dhcpEnabled = false;
    bool physical = false;
    int32_t busType = 0;
};

class CNetworkAdapterInformation : public CObject,
                                   public virtual INetworkAdapterInformation,
                                   public virtual IWin32NetworkAdapterInformation {
public:
    // An empty description or friendly name becomes the adapter's name.
    explicit CNetworkAdapterInformation(const SNetworkAdapterFacts& facts);

    String getDescription() override { return m_description; }
    String getFriendlyName() override { return m_friendlyName; }
    String getDnsSuffix() override { return m_dnsSuffix; }
    P<CMacAddress> getMacAddress() override { return m_macAddress; }
    bool isDhcpEnabled() override { return m_dhcpEnabled; }
    bool isPhysical() override { return m_physical; }
    bool isVirtual() override { return !m_physical; }
    int32_t getBusType() override { return m_busType; }

private:
    String m_description;
    String m_friendlyName;
    String m_dnsSuffix;
    P<CMacAddress> m_macAddress;
    bool m_dhcpEnabled;
    bool m_physical;
    int32_t m_busType;
};

// The facts of every network interface of the machine, in the kernel's order: names and
// hardware addresses from getifaddrs, physical when sysfs shows a device behind it, the
// hardware database's model name as description. DHCP, DNS suffix and bus type are not
// known here and stay false, "" and 0.
std::vector<SNetworkAdapterFacts> readNetworkAdapterFacts();
std::vector<P<INetworkAdapterInformation>> readNetworkAdapters();

} // namespace tessel::win32
