#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/gui/IImage.h"
#include "tessel/gui/IRGBAPixelFormat.h"

#include <cstdint>

namespace freeimage {

// Edges of the picture inside the output; right and bottom lie just outside it.
struct SImageRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const SImageRect&) const = default;
};

// Decodes one picture file or memory block into pixels of exactly the asked size. Set
// crop rectangle, target size, rotation and border alpha first; they take effect at the
// next open. An open reader holds the factory's FreeImage lock until it is closed.
class IFreeImageReader : public virtual tessel::IBase {
public:
    // Loads the picture upright in 24 bits (a 24-bit source without alpha) or 32 bits;
    // CError with the source's description when nothing could be loaded.
    virtual void open(bool alpha) = 0;
    // Reads size and tags only, and leaves the reader closed; never throws.
    virtual void openOnlyMetadata() = 0;
    // An EXIF-style code: 2 a quarter turn clockwise, 3 a half turn, 4 a quarter turn
    // counter-clockwise, anything else none.
    virtual void setRotation(int32_t orientation) = 0;
    // Radians, counter-clockwise.
    virtual void setRotationAngle(double angle) = 0;
    virtual int32_t getFullWidth() = 0;
    virtual int32_t getFullHeight() = 0;
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual void setTargetSize(int32_t width, int32_t height, bool enlarge, bool fit) = 0;
    // Fractions of the picture.
    virtual void setCropRect(double x, double y, double width, double height) = 0;
    // Blue, green, red (and alpha) bytes in that order.
    virtual tessel::P<tessel::gui::IRGBAPixelFormat> getPixelFormat() = 0;
    // Writes the output's rows, row 0 at the buffer and each next one a line distance on.
    virtual void copyPixels(uint8_t* buffer, int32_t lineDistance) = 0;
    virtual tessel::P<tessel::gui::IImage> createImage() = 0;
    virtual void close() = 0;
    virtual tessel::String getLastError() = 0;
    virtual tessel::String getDateTime() = 0;
    virtual tessel::String getModel() = 0;
    // 1 upright, 2 to be turned clockwise, 3 upside down, 4 to be turned counter-clockwise.
    virtual int32_t getOrientation() = 0;
    virtual void setBorderAlpha(int32_t alpha) = 0;
    // Left, top, right and bottom of the picture inside the output.
    virtual SImageRect getImageRect() = 0;
};

} // namespace freeimage
