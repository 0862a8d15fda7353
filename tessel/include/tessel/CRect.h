#pragma once

#include <cstdint>

namespace tessel {

struct CPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CPoint&) const = default;
};

// An integer rectangle. Its right edge is left + width - 1 and its bottom edge
// top + height - 1, both inside it.
struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const CRect&) const = default;
};

// The part the two rectangles share; {0, 0, 0, 0} when they share none.
CRect intersect(const CRect& a, const CRect& b);
// Whether the rows and the columns of the two rectangles overlap.
bool intersects(const CRect& a, const CRect& b);
// A rectangle of width or height 0 or less contains no point.
bool contains(const CRect& rect, const CPoint& point);

} // namespace tessel
