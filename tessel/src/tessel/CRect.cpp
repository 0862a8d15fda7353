#include "tessel/CRect.h"

namespace tessel {

namespace {

// Whether the span [bStart, bStart + bLength) overlaps [aStart, aStart + aLength) as
// the rows or the columns of two rectangles do.
bool spansOverlap(int64_t aStart, int64_t aLength, int64_t bStart, int64_t bLength) {
    if (bStart < aStart && bStart + bLength <= aStart)
        return false;
    const int64_t aLast = aStart + aLength - 1;
    const int64_t bLast = bStart + bLength - 1;
    return bLast <= aLast || bStart <= aLast;
}

} // namespace

CRect intersect(const CRect& a, const CRect& b) {
    // Worked in 64 bits so that far-off rectangles cannot overflow.
    int64_t left = a.left, top = a.top, width = a.width, height = a.height;
    if (b.left > a.left) {
        left = b.left;
        width = int64_t(a.width) + a.left - b.left;
    }
    if (b.top > a.top) {
        top = b.top;
        height = int64_t(a.height) + a.top - b.top;
    }
    if (int64_t(b.left) + b.width < int64_t(a.left) + a.width)
        width = int64_t(b.left) + b.width - left;
    if (int64_t(b.top) + b.height < int64_t(a.top) + a.height)
        height = int64_t(b.top) + b.height - top;
    if (width <= 0 || height <= 0)
        return CRect{};
    return CRect{int32_t(left), int32_t(top), int32_t(width), int32_t(height)};
}

bool intersects(const CRect& a, const CRect& b) {
    return spansOverlap(a.top, a.height, b.top, b.height) && spansOverlap(a.left, a.width, b.left, b.width);
}

bool contains(const CRect& rect, const CPoint& point) {
    return rect.left <= point.x && int64_t(point.x) <= int64_t(rect.left) + rect.width - 1 && rect.top <= point.y &&
           int64_t(point.y) <= int64_t(rect.top) + rect.height - 1;
}

} // namespace tessel
