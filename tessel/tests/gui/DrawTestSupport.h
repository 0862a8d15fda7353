#pragma once

#include "tessel/IString.h"
#include "tessel/gui/IRGBAImage.h"
#include "tessel/gui/scaleByDpi.h"
#include "tessel/gui/win32/CDIBDraw.h"
#include "tessel/win32/iconHandles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Font sizes and text measures depend on the screen's density: the drawing tests fix it at 96.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override { tessel::gui::setScreenDensitySource({[] { return true; }, [] { return 96; }}); }
    void TearDown() override { tessel::gui::setScreenDensitySource({}); }
};

// The pixel as its 32-bit word 0xAARRGGBB.
inline uint32_t pixelAt(tessel::gui::IRGBAImage* image, int32_t x, int32_t y) {
    uint32_t word = 0;
    std::memcpy(&word, image->getFirstRow() + image->getStride() * y + x * 4, 4);
    return word;
}

inline uint32_t pixelAt(tessel::gui::win32::CDIBDraw* surface, int32_t x, int32_t y) {
    return pixelAt(surface->getImage().get(), x, y);
}

inline void setPixel(tessel::gui::IRGBAImage* image, int32_t x, int32_t y, uint32_t word) {
    std::memcpy(image->getFirstRow() + image->getStride() * y + x * 4, &word, 4);
}

// Every pixel, row by row.
inline std::vector<uint32_t> pixelsOf(tessel::gui::win32::CDIBDraw* surface) {
    const tessel::gui::CSize size = surface->getSize();
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < size.height; ++y)
        for (int32_t x = 0; x < size.width; ++x)
            out.push_back(pixelAt(surface, x, y));
    return out;
}

// An icon of one colour (red, green, blue, alpha bytes) in the process's icon table.
inline tessel::win32::HICON solidIcon(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    tessel::win32::SIconImage image;
    image.width = width;
    image.height = height;
    for (int32_t i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), {r, g, b, a});
    return tessel::win32::createIcon(image);
}
