#pragma once

#include "tessel/CRect.h"
#include "tessel/IIcon.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/CRGBAPixelFormat.h"
#include "tessel/gui/IImageScan.h"

#include <cairo.h>

#include <functional>
#include <vector>

// What the surfaces share beyond their class.
namespace tessel::gui::win32 {

// Coordinates far off any surface saturate instead of overflowing.
int32_t saturate(int64_t value);
inline CRect shiftRect(const CRect& rect, int64_t dx, int64_t dy) {
    return {saturate(rect.left + dx), saturate(rect.top + dy), rect.width, rect.height};
}

// A scaled picture is made a whole row at a time: destinations wider than this raise
// CInvalidArgError rather than asking for rows of gigabytes.
constexpr int32_t kWidestScaledImage = 1 << 24;
void checkScaledWidth(const CRect& destination, const char* method);

// 32-bit pixels 0xAARRGGBB.
const CRGBAPixelFormat& pixelFormatWithAlpha();

// The points of a digital differential line from `from` to `to`, both ends included, each
// rounded as floor(coordinate + 0.5); only those within `limit` are visited.
void forEachLinePoint(const CPoint& from, const CPoint& to, const CRect& limit,
                      const std::function<void(const CPoint&)>& visit);

// The one-pixel outline of a rectangle as rectangles that do not overlap.
std::vector<CRect> frameOf(const CRect& rect);

// A cairo image surface of 32-bit pixels, with or without alpha; a size cairo cannot hold
// raises CError "Error creating a GDI object of type 'DIBSection'".
cairo_surface_t* createPixelSurface(int32_t width, int32_t height, bool alpha);

// The scan's rows, from the column on, into the surface; premultiplied (alpha scaled by the
// opacity) for a surface with alpha.
void copyScanInto(cairo_surface_t* surface, IImageScan* scan, int32_t firstColumn, bool premultiply,
                  double opacity);

// The icon's pixels as a picture in the 32-bit format with alpha, none for a handle that
// names no icon; an icon of another kind raises CCastError.
P<CRGBAImage> iconImage(IIcon* icon);

} // namespace tessel::gui::win32
