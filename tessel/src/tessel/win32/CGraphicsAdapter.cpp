#include "tessel/win32/CGraphicsAdapter.h"

#include "tessel/stringConv.h"
#include "tessel/win32/udevNames.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace tessel::win32 {

namespace fs = std::filesystem;

namespace {

String textOf(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

std::string firstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

int64_t normalizeAdapterRam(int64_t reading) {
    // A negative reading is a 32-bit count read as signed; the remainder keeps a huge one
    // from taking billions of steps.
    constexpr int64_t kWrap = int64_t(1) << 32;
    if (reading >= 0)
        return reading;
    const int64_t rest = reading % kWrap;
    return rest == 0 ? 0 : rest + kWrap;
}

CGraphicsAdapter::CGraphicsAdapter(const SGraphicsAdapterFacts& facts)
    : m_facts(facts), m_adapterRam(facts.adapterRam ? normalizeAdapterRam(*facts.adapterRam) : -1) {}

String CGraphicsAdapter::getDeviceId() {
    return textOf(m_facts.deviceId);
}

String CGraphicsAdapter::getName() {
    return textOf(m_facts.name);
}

String CGraphicsAdapter::getInstalledDisplayDrivers() {
    return textOf(m_facts.installedDisplayDrivers);
}

String CGraphicsAdapter::getDriverVersion() {
    return textOf(m_facts.driverVersion);
}

std::vector<SGraphicsAdapterFacts> readGraphicsAdapterFacts(const std::string& drmFolder) {
    std::vector<SGraphicsAdapterFacts> adapters;
    std::error_code error;
    std::vector<fs::path> cards;
    for (const fs::directory_entry& entry : fs::directory_iterator(drmFolder, error)) {
        const std::string name = entry.path().filename().string();
        // "card0" is a card; "card0-HDMI-A-1" is one of its connectors.
        if (name.rfind("card", 0) == 0 && name.size() > 4 &&
            std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            cards.push_back(entry.path());
    }
    std::sort(cards.begin(), cards.end());
    for (const fs::path& card : cards) {
        const fs::path device = card / "device";
        if (!fs::exists(device, error))
            continue;
        SGraphicsAdapterFacts facts;
        facts.deviceId = fs::canonical(device, error).string();
        const fs::path driver = fs::read_symlink(device / "driver", error);
        if (!error)
            facts.installedDisplayDrivers = driver.filename().string();
        facts.driverVersion = firstLine("/sys/module/" + facts.installedDisplayDrivers + "/version");
        if (facts.installedDisplayDrivers.empty())
            facts.driverVersion.clear();
        facts.name = modelNameOfDevice(device.string());
        if (facts.name.empty())
            facts.name = facts.installedDisplayDrivers;
        const std::string vram = firstLine(device / "mem_info_vram_total");
        int64_t bytes = 0;
        if (!vram.empty() && std::from_chars(vram.data(), vram.data() + vram.size(), bytes).ec == std::errc())
            facts.adapterRam = bytes;
        adapters.push_back(std::move(facts));
    }
    return adapters;
}

std::vector<P<IGraphicsAdapter>> readGraphicsAdapters() {
    std::vector<P<IGraphicsAdapter>> adapters;
    for (const SGraphicsAdapterFacts& facts : readGraphicsAdapterFacts())
        adapters.push_back(make<CGraphicsAdapter>(facts));
    return adapters;
}

} // namespace tessel::win32
