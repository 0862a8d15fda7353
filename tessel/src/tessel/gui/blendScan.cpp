#include "tessel/gui/blendScan.h"

#include "tessel/CException.h"
#include "tessel/gui/COpacityFactorTable.h"

#include <cstring>

namespace tessel::gui {

namespace {

void checkArguments(const char* method, IImageScan* scan, int32_t firstColumn, int32_t width, int32_t height,
                    double opacity) {
    if (!scan)
        throw CInvalidArgError(String("scan"), String(method));
    if (firstColumn < 0)
        throw CInvalidArgError(String("firstColumn"), String(method));
    if (width < 0)
        throw CInvalidArgError(String("width"), String(method));
    if (height < 0)
        throw CInvalidArgError(String("height"), String(method));
    if (!(opacity >= 0.0 && opacity <= 1.0))
        throw CInvalidArgError(String("opacity"), String(method));
}

// Advances the scan once for each destination row and hands both rows to `write`; the
// arguments have been checked.
template <class Write>
bool forEachRow(const char* method, uint8_t* destination, int64_t stride, IImageScan* scan, int32_t firstColumn,
                int32_t width, int32_t height, Write&& write) {
    const int64_t needed = (int64_t(firstColumn) + width) * 4;
    for (int32_t y = 0; y < height; ++y) {
        if (!scan->nextRow())
            return false;
        if (width > 0) {
            // A row shorter than the columns asked for would be read past its end.
            if (scan->getRowSize(0) < needed)
                throw CInvalidArgError(String("width"), String(method), scan);
            write(destination, scan->getRowData(0) + int64_t(firstColumn) * 4);
        }
        if (y + 1 < height)
            destination += stride;
    }
    return true;
}

bool copyScan(uint8_t* destination, int64_t stride, IImageScan* scan, int32_t firstColumn, int32_t width,
              int32_t height) {
    const size_t rowBytes = size_t(width) * 4;
    return forEachRow("tessel::gui::blendScan", destination, stride, scan, firstColumn, width, height,
                      [rowBytes](uint8_t* to, const uint8_t* from) { std::memmove(to, from, rowBytes); });
}

inline void blendPixelOverOpaque(uint8_t* to, const uint8_t* from, int32_t alpha, const COpacityFactorTable& f) {
    const uint32_t source = uint32_t(f[alpha]);
    const uint32_t kept = uint32_t(f[255 - alpha]);
    for (int c = 0; c < 3; ++c)
        to[c] = uint8_t(((from[c] * source + to[c] * kept) >> 16) & 0xFF);
    to[3] = 255;
}

bool blendScanOverOpaqueUnscaled(uint8_t* destination, int64_t stride, IImageScan* scan, int32_t firstColumn,
                                 int32_t width, int32_t height) {
    const COpacityFactorTable& f = COpacityFactorTable::get();
    return forEachRow("tessel::gui::blendScanOverOpaque", destination, stride, scan, firstColumn, width, height,
                      [width, &f](uint8_t* to, const uint8_t* from) {
                          for (int32_t x = 0; x < width; ++x, to += 4, from += 4)
                              blendPixelOverOpaque(to, from, from[3], f);
                      });
}

} // namespace

bool blendScanOverOpaque(uint8_t* destination, int64_t stride, IImageScan* scan, int32_t firstColumn,
                         int32_t width, int32_t height, double opacity) {
    checkArguments("tessel::gui::blendScanOverOpaque", scan, firstColumn, width, height, opacity);
    if (opacity == 1.0)
        return blendScanOverOpaqueUnscaled(destination, stride, scan, firstColumn, width, height);
    const COpacityFactorTable& f = COpacityFactorTable::get();
    return forEachRow("tessel::gui::blendScanOverOpaque", destination, stride, scan, firstColumn, width, height,
                      [width, opacity, &f](uint8_t* to, const uint8_t* from) {
                          for (int32_t x = 0; x < width; ++x, to += 4, from += 4)
                              blendPixelOverOpaque(to, from, int32_t(from[3] * opacity), f);
                      });
}

bool compositeScan(uint8_t* destination, int64_t stride, IImageScan* scan, int32_t firstColumn, int32_t width,
                   int32_t height, double opacity) {
    checkArguments("tessel::gui::compositeScan", scan, firstColumn, width, height, opacity);
    const COpacityFactorTable& f = COpacityFactorTable::get();
    const bool scaled = opacity != 1.0;
    return forEachRow("tessel::gui::compositeScan", destination, stride, scan, firstColumn, width, height,
                      [width, opacity, scaled, &f](uint8_t* to, const uint8_t* from) {
                          for (int32_t x = 0; x < width; ++x, to += 4, from += 4) {
                              const int32_t a = scaled ? int32_t(from[3] * opacity) : from[3];
                              const int32_t d = to[3];
                              const uint32_t kept = ((uint32_t(f[255 - a]) >> 2) * uint32_t(f[d])) >> 14;
                              const uint32_t source = uint32_t(f[a]);
                              for (int c = 0; c < 3; ++c)
                                  to[c] = uint8_t(((to[c] * kept + from[c] * source) >> 16) & 0xFF);
                              to[3] = uint8_t(255 - (((255 - d) * (255 - a)) >> 8));
                          }
                      });
}

bool blendScan(uint8_t* destination, int64_t stride, IImageScan* scan, int32_t firstColumn, int32_t width,
               int32_t height, double opacity, bool destinationOpaque, bool sourceOpaque) {
    checkArguments("tessel::gui::blendScan", scan, firstColumn, width, height, opacity);
    if (sourceOpaque && opacity == 1.0)
        return copyScan(destination, stride, scan, firstColumn, width, height);
    if (destinationOpaque)
        return blendScanOverOpaque(destination, stride, scan, firstColumn, width, height, opacity);
    return compositeScan(destination, stride, scan, firstColumn, width, height, opacity);
}

} // namespace tessel::gui
