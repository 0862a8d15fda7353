#include "kilnsrc/ColouriseImage.h"

#include "tessel/cast.h"
#include "tessel/gui/IImageScan.h"

#include <algorithm>
#include <cmath>

namespace kiln {

namespace {

// Values outside 0-255 (only from callers outside the 0-255 range) are held at its ends.
uint8_t clamped(double component) {
    if (!(component >= 0.0))
        return 0;
    return component >= 255.0 ? 255 : uint8_t(int(component));
}

uint8_t rounded(double component) {
    return clamped(component + 0.5);
}

// Saturation and value of a colour as ColouriseColour defines them.
void saturationAndValue(int red, int green, int blue, double& saturation, double& value) {
    const int largest = std::max({red, green, blue});
    const int smallest = std::min({red, green, blue});
    value = largest;
    saturation = largest == 0 ? 0.0 : double(largest - smallest) / double(largest);
}

} // namespace

void HsvToRgb(double hue, double saturation, double value, uint8_t& red, uint8_t& green, uint8_t& blue) {
    if (saturation == 0.0) {
        red = green = blue = clamped(value);
        return;
    }
    const double h = hue / 60.0;
    const double i = std::floor(h);
    const double f = h - i;
    const double p = value * (1.0 - saturation);
    const double q = value * (1.0 - saturation * f);
    const double t = value * (1.0 - saturation * (1.0 - f));
    double r, g, b;
    // Hues of 360 degrees and more (and below 0) take the last case.
    switch (h >= 0.0 && h < 6.0 ? int(i) : 6) {
    case 0:
        r = value, g = t, b = p;
        break;
    case 1:
        r = q, g = value, b = p;
        break;
    case 2:
        r = p, g = value, b = t;
        break;
    case 3:
        r = p, g = q, b = value;
        break;
    case 4:
        r = t, g = p, b = value;
        break;
    default:
        r = value, g = p, b = q;
        break;
    }
    red = rounded(r);
    green = rounded(g);
    blue = rounded(b);
}

void ColouriseColour(int red, int green, int blue, uint8_t& outRed, uint8_t& outGreen, uint8_t& outBlue, unsigned hue) {
    double saturation;
    double value;
    saturationAndValue(red, green, blue, saturation, value);
    HsvToRgb(double(hue), saturation, value, outRed, outGreen, outBlue);
}

const tessel::gui::CRGBAPixelFormat& WorkingPixelFormat() {
    static const tessel::gui::CRGBAPixelFormat format(32, 8, 0, 8, 8, 8, 16, 8, 24);
    return format;
}

tessel::P<tessel::gui::IImage> ConvertToRgba32(tessel::gui::IImage* image) {
    if (!image)
        return nullptr;
    tessel::gui::IRGBAImage* rgba = tessel::queryCast<tessel::gui::IRGBAImage>(image);
    if (!rgba)
        return image;
    tessel::P<tessel::gui::IRGBAPixelFormat> format = rgba->getRGBAPixelFormat();
    if (format && WorkingPixelFormat().equals(*format))
        return image;
    tessel::P<tessel::gui::CRGBAPixelFormat> working =
        tessel::make<tessel::gui::CRGBAPixelFormat>(WorkingPixelFormat());
    tessel::P<tessel::gui::IImageScan> scan = image->createScan(working.get(), nullptr, false, nullptr);
    return tessel::make<tessel::gui::CRGBAImage>(scan.get(), WorkingPixelFormat());
}

tessel::P<tessel::gui::IImage> ColouriseImage(unsigned hue, tessel::gui::IImage* image) {
    if (!image)
        return nullptr;
    const tessel::gui::CSize size = image->getSize();
    tessel::P<tessel::gui::IImage> converted = ConvertToRgba32(image);
    tessel::gui::IRGBAImage* source = tessel::queryCast<tessel::gui::IRGBAImage>(converted.get());
    if (!source)
        return image;
    tessel::P<tessel::gui::CRGBAImage> target = tessel::make<tessel::gui::CRGBAImage>(size, WorkingPixelFormat());
    const uint8_t* sourceRow = source->getFirstRow();
    uint8_t* targetRow = target->getFirstRow();
    const int64_t sourceStride = source->getStride();
    const int64_t targetStride = target->getStride();
    for (int32_t y = 0; y < size.height; ++y) {
        const uint8_t* in = sourceRow;
        uint8_t* out = targetRow;
        for (int32_t x = 0; x < size.width; ++x, in += 4, out += 4) {
            double saturation;
            double value;
            saturationAndValue(in[0], in[1], in[2], saturation, value);
            HsvToRgb(double(hue), saturation, value, out[0], out[1], out[2]);
            out[3] = in[3];
        }
        sourceRow += sourceStride;
        targetRow += targetStride;
    }
    return target;
}

tessel::P<tessel::gui::CRGBAPixelFormat> CreateRgbaPixelFormat(int bitsPerPixel, int redBits, int redOffset,
                                                               int greenBits, int greenOffset, int blueBits,
                                                               int blueOffset, int alphaBits, int alphaOffset) {
    return tessel::make<tessel::gui::CRGBAPixelFormat>(bitsPerPixel, redBits, redOffset, greenBits, greenOffset,
                                                       blueBits, blueOffset, alphaBits, alphaOffset);
}

tessel::P<tessel::gui::CRGBAImage> CreateRgbaImage(tessel::gui::IImage* source,
                                                   const tessel::gui::CRGBAPixelFormat& format, int64_t stride) {
    return tessel::make<tessel::gui::CRGBAImage>(source, format, stride);
}

} // namespace kiln

namespace tessel {

gui::CRGBAPixelFormat* castToCRGBAPixelFormat(IBase* object, bool followDelegates) {
    return queryCast<gui::CRGBAPixelFormat>(object, followDelegates);
}

} // namespace tessel
