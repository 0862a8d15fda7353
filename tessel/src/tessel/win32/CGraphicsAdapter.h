#pragma once

#include "tessel/CObject.h"
#include "tessel/IGraphicsAdapter.h"

#include <optional>
#include <string>
#include <vector>

namespace tessel::win32 {

struct SGraphicsAdapterFacts {
    std::string deviceId;
    std::string name;
    std::string installedDisplayDrivers;
    std::string driverVersion;
    // Bytes as read; none when unknown.
    std::optional<int64_t> adapterRam;
    int32_t configManagerErrorCode = -1;
    int32_t horizontalResolution = 0;
    int32_t verticalResolution = 0;
    int32_t bitsPerPixel = 0;
    int32_t refreshRate = 0;
};

// A memory size read as a signed 32-bit value: 2^32 is added while it is negative.
int64_t normalizeAdapterRam(int64_t reading);

class CGraphicsAdapter : public CObject, public virtual IGraphicsAdapter {
public:
    // A memory size read goes through normalizeAdapterRam; an unknown one is -1.
    explicit CGraphicsAdapter(const SGraphicsAdapterFacts& facts);

    String getDeviceId() override;
    String getName() override;
    String getInstalledDisplayDrivers() override;
    String getDriverVersion() override;
    int64_t getAdapterRam() override { return m_adapterRam; }
    int32_t getConfigManagerErrorCode() override { return m_facts.configManagerErrorCode; }
    void getCurrentResolution(int32_t& horizontal, int32_t& vertical) override {
        horizontal = m_facts.horizontalResolution;
        vertical = m_facts.verticalResolution;
    }
    int32_t getCurrentBitsPerPixel() override { return m_facts.bitsPerPixel; }
    int32_t getCurrentRefreshRate() override { return m_facts.refreshRate; }

private:
    SGraphicsAdapterFacts m_facts;
    int64_t m_adapterRam;
};

// The adapters of /sys/class/drm (one per card): the card's device path as id, the
// hardware database's model name (else the driver's name) as name, the bound driver and
// its module version, and the video memory where the driver reports it. The rest is
// unknown here.
std::vector<SGraphicsAdapterFacts> readGraphicsAdapterFacts(const std::string& drmFolder = "/sys/class/drm");
std::vector<P<IGraphicsAdapter>> readGraphicsAdapters();

} // namespace tessel::win32
