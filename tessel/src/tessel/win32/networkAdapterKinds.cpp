#include "tessel/win32/networkAdapterKinds.h"

#include <charconv>
#include <fstream>
#include <sys/stat.h>

namespace tessel::win32 {

namespace {

constexpr int kEthernetLinkType = 1; // ARPHRD_ETHER

bool present(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

int linkTypeOf(const std::string& folder) {
    std::ifstream file(folder + "/type");
    std::string text;
    if (!std::getline(file, text))
        return -1;
    int type = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), type);
    return error == std::errc() ? type : -1;
}

} // namespace

bool isEthernetOrWireless(const std::string& netFolder, const std::string& name) {
    // Interface names never hold a slash; one that did would reach outside the folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return false;
    const std::string folder = netFolder + "/" + name;
    const bool wireless = present(folder + "/wireless") || present(folder + "/phy80211");
    if (!wireless && linkTypeOf(folder) != kEthernetLinkType)
        return false;
    return !present(folder + "/bridge") && !present(folder + "/tun_flags");
}

std::vector<P<INetworkAdapterInformation>> selectNetworkAdapters(const std::vector<SNetworkAdapterFacts>& adapters,
                                                                 const std::string& netFolder) {
    std::vector<P<INetworkAdapterInformation>> selected;
    for (const SNetworkAdapterFacts& facts : adapters)
        if (isEthernetOrWireless(netFolder, facts.name))
            selected.push_back(make<CNetworkAdapterInformation>(facts));
    return selected;
}

} // namespace tessel::win32
