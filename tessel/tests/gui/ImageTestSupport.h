#pragma once

#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/CRGBAPixelFormat.h"
#include "tessel/gui/services.h"

#include <cstring>
#include <vector>

// The layouts the system builds, by their bytes in memory.
inline tessel::gui::CRGBAPixelFormat formatRGBA() {
    return {32, 8, 0, 8, 8, 8, 16, 8, 24};
}
inline tessel::gui::CRGBAPixelFormat formatBGRA() {
    return {32, 8, 16, 8, 8, 8, 0, 8, 24};
}
inline tessel::gui::CRGBAPixelFormat formatBGRX() {
    return {32, 8, 16, 8, 8, 8, 0, 0, 24};
}
inline tessel::gui::CRGBAPixelFormat formatBGR() {
    return {24, 8, 16, 8, 8, 8, 0, 0, 0};
}
inline tessel::gui::CRGBAPixelFormat formatRGB() {
    return {24, 8, 0, 8, 8, 8, 16, 0, 0};
}

// An image whose bytes are given row by row (each row exactly width times the pixel size).
inline tessel::P<tessel::gui::CRGBAImage> imageFrom(const tessel::gui::IRGBAPixelFormat& format, int32_t width,
                                                   int32_t height, const std::vector<uint8_t>& bytes) {
    auto image = tessel::make<tessel::gui::CRGBAImage>(tessel::gui::CSize{width, height}, format);
    const int64_t row = int64_t(image->getBytesPerPixel()) * width;
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(image->getFirstRow() + y * image->getStride(), bytes.data() + y * row, size_t(row));
    return image;
}

// The image's rows, top first, without spare bytes.
inline std::vector<uint8_t> bytesOf(tessel::gui::CRGBAImage* image) {
    std::vector<uint8_t> out;
    const int64_t row = int64_t(image->getBytesPerPixel()) * image->getSize().width;
    for (int32_t y = 0; y < image->getSize().height; ++y) {
        const uint8_t* start = image->getFirstRow() + y * image->getStride();
        out.insert(out.end(), start, start + row);
    }
    return out;
}
