#pragma once

#include <cstdint>

namespace tessel::gui {

// A width and a height in pixels.
struct CSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const CSize&) const = default;
};

} // namespace tessel::gui
