#pragma once

#include "tessel/INetworkAdapterInformation.h"
#include "tessel/P.h"
#include "tessel/win32/CNetworkAdapterInformation.h"

#include <string>
#include <vector>

namespace tessel::win32 {

// Whether the interface is an Ethernet or Wi-Fi adapter as the sysfs net folder shows
// it: link type 1 or a wireless device, and neither a bridge nor a tun/tap device. The
// loopback and the tunnels have link types of their own. An interface without a folder
// there (gone since it was listed) is none.
bool isEthernetOrWireless(const std::string& netFolder, const std::string& name);

// The Ethernet and Wi-Fi adapters among the facts, in their order.
std::vector<P<INetworkAdapterInformation>> selectNetworkAdapters(const std::vector<SNetworkAdapterFacts>& adapters,
                                                                 const std::string& netFolder = "/sys/class/net");

} // namespace tessel::win32
