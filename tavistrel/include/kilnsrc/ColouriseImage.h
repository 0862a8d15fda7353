#pragma once

#include "tessel/P.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/CRGBAPixelFormat.h"
#include "tessel/gui/IImage.h"

#include <cstdint>

// Recolouring of skin images and colours to a hue: every pixel keeps its saturation,
// brightness and alpha and takes the new hue. The working pixel format is 32 bits with
// red at bit 0, green at 8, blue at 16 and alpha at 24 (bytes R, G, B, A in memory).
namespace kiln {

// Hue in degrees, saturation 0-1, value 0-255; components rounded half up.
void HsvToRgb(double hue, double saturation, double value, uint8_t& red, uint8_t& green, uint8_t& blue);
// The colour with its own saturation and value and the new hue.
void ColouriseColour(int red, int green, int blue, uint8_t& outRed, uint8_t& outGreen, uint8_t& outBlue, unsigned hue);
// A new working-format image with every pixel recoloured; the input itself when it is no
// RGBA image; null for null.
tessel::P<tessel::gui::IImage> ColouriseImage(unsigned hue, tessel::gui::IImage* image);
// The input itself when it is in the working format (or no RGBA image), else a converted
// copy; null for null.
tessel::P<tessel::gui::IImage> ConvertToRgba32(tessel::gui::IImage* image);
tessel::P<tessel::gui::CRGBAPixelFormat> CreateRgbaPixelFormat(int bitsPerPixel, int redBits, int redOffset,
                                                               int greenBits, int greenOffset, int blueBits,
                                                               int blueOffset, int alphaBits, int alphaOffset);
// A copy of the source in the given format and row stride (0: packed rows).
tessel::P<tessel::gui::CRGBAImage> CreateRgbaImage(tessel::gui::IImage* source,
                                                   const tessel::gui::CRGBAPixelFormat& format, int64_t stride);
// The working format.
const tessel::gui::CRGBAPixelFormat& WorkingPixelFormat();

} // namespace kiln

namespace tessel {

// The RGBA pixel format class behind an object, found like the base library's casts; null
// when there is none.
gui::CRGBAPixelFormat* castToCRGBAPixelFormat(IBase* object, bool followDelegates);

} // namespace tessel
