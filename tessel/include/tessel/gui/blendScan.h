#pragma once

#include "tessel/gui/IImageScan.h"

#include <cstdint>

// Writing the rows of a scan into a 32-bit pixel buffer. Source and destination pixels are
// four bytes with the colour channels in bytes 0 to 2 (in whatever order the two share)
// and alpha in byte 3. Each routine writes `height` rows of `width` pixels, taken from
// column `firstColumn` of the scan's rows, starting at `destination` and moving by
// `stride` bytes a row. The opacity is 0 to 1, where 1.0 means none; the answer is false
// when the scan ran out of rows first, the rows written so far staying written.
//
// Negative sizes, an opacity outside 0 to 1, or rows too short for the columns asked
// for raise CInvalidArgError.
namespace tessel::gui {

// Copies the rows when the source is opaque and the opacity is 1.0; blends onto an opaque
// destination when `destinationOpaque` is set; composites over the destination's alpha
// otherwise.
bool blendScan(uint8_t* destination, int64_t stride, IImageScan* scan, int32_t firstColumn, int32_t width,
               int32_t height, double opacity, bool destinationOpaque, bool sourceOpaque);

// Each colour channel becomes (source * f[a] + destination * f[255 - a]) >> 16, with a the
// source alpha (times the opacity, truncated); the alpha byte becomes 255.
bool blendScanOverOpaque(uint8_t* destination, int64_t stride, IImageScan* scan, int32_t firstColumn,
                         int32_t width, int32_t height, double opacity);

// Over a destination with alpha d: the destination's weight is
// ((f[255 - a] >> 2) * f[d]) >> 14, and the alpha byte becomes
// 255 - (((255 - d) * (255 - a)) >> 8).
bool compositeScan(uint8_t* destination, int64_t stride, IImageScan* scan, int32_t firstColumn, int32_t width,
                   int32_t height, double opacity);

} // namespace tessel::gui
