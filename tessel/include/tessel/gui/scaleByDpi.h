#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace tessel::gui {

// Where the screen density comes from: whether the process is DPI-aware, and the logical
// pixels per inch of the first display (none without a display).
struct SScreenDensitySource {
    std::function<bool()> isDpiAware;
    std::function<std::optional<int32_t>()> firstDisplayDpi;
};

// Replaces the source (an empty one restores the system's) and forgets the cached density.
void setScreenDensitySource(SScreenDensitySource source);

// The screen density, looked up once per process: 96 for a process that is not DPI-aware
// or a system without a display.
int64_t getScreenDpi();

// A length in 96-dpi units scaled to the screen: length * dpi / 96 in 64 bits, truncated
// toward zero (and kept within the 32-bit range).
int32_t scaleByDpi(int32_t length);

} // namespace tessel::gui
