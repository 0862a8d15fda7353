#include "tessel/gui/scaleByDpi.h"

#include "tessel/CException.h"
#include "tessel/ISystem.h"
#include "tessel/gui/win32/displayFacts.h"

#include <limits>
#include <mutex>

namespace tessel::gui {

namespace {

std::mutex densityLock;
// Negative until looked up.
int64_t cachedDpi = -1;
SScreenDensitySource densitySource;

// The system object's answer and the current setting of the first display it reports.
SScreenDensitySource systemSource() {
    SScreenDensitySource source;
    source.isDpiAware = [] { return getSystem()->isProcessDPIAware(); };
    source.firstDisplayDpi = []() -> std::optional<int32_t> {
        const std::vector<P<IDisplayInformation>> displays = tessel::win32::readDisplays();
        if (displays.empty())
            return std::nullopt;
        P<IDisplaySetting> setting = displays.front()->getCurrentSetting();
        if (!setting)
            return std::nullopt;
        return setting->getLogPixels();
    };
    return source;
}

} // namespace

void setScreenDensitySource(SScreenDensitySource source) {
    std::lock_guard<std::mutex> lock(densityLock);
    densitySource = std::move(source);
    cachedDpi = -1;
}

int64_t getScreenDpi() {
    std::lock_guard<std::mutex> lock(densityLock);
    if (cachedDpi < 0) {
        SScreenDensitySource source = densitySource.isDpiAware ? densitySource : systemSource();
        std::optional<int32_t> dpi;
        try {
            if (source.isDpiAware() && source.firstDisplayDpi)
                dpi = source.firstDisplayDpi();
        } catch (const CException&) {
            // Without the facts the screen counts as a plain one.
            dpi.reset();
        }
        cachedDpi = dpi && *dpi > 0 ? *dpi : 96;
    }
    return cachedDpi;
}

int32_t scaleByDpi(int32_t length) {
    const int64_t scaled = int64_t(length) * getScreenDpi() / 96;
    if (scaled > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (scaled < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(scaled);
}

} // namespace tessel::gui
