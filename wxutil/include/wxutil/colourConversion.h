#pragma once

#include <cstdint>

// Picture conversions between 32-bit RGB (bytes blue, green, red, alpha; row stride
// 4 x width) and the 4:2:0 YUV layouts of video encoders, BT.601 studio range.
//
// Planes are tightly packed. With cw = (width + 1) / 2 and ch = (height + 1) / 2 chroma
// samples: the luma plane holds width x height bytes; the interleaved chroma plane
// (Cb, Cr pairs) holds ch rows of 2 x cw bytes; each separate chroma plane ch rows of cw
// bytes. For even sizes that is a chroma stride of width (interleaved) or width / 2.
// An odd last column or row is converted as if it were repeated; every output byte is
// written and nothing beyond these sizes.
namespace wxutil {

extern "C" {

bool rgbToNv12(int32_t width, int32_t height, const uint8_t* rgb, uint8_t* luma, uint8_t* chroma);
bool rgbToI420(int32_t width, int32_t height, const uint8_t* rgb, uint8_t* luma, uint8_t* cb, uint8_t* cr);
bool nv12ToRgb(int32_t width, int32_t height, const uint8_t* luma, const uint8_t* chroma, uint8_t* rgb);
bool i420ToRgb(int32_t width, int32_t height, const uint8_t* luma, const uint8_t* cb, const uint8_t* cr,
               uint8_t* rgb);
// Packed 4:2:2: groups of Y0, the sample that feeds red, Y1, the sample that feeds blue;
// width x height / 2 groups. Output pixels are the bytes red, green, blue, 255.
bool packedYuv422ToRgb(int32_t width, int32_t height, const uint8_t* packed, uint8_t* rgb);

// The hexcone model, every value in 0..1. Channels back to bytes are truncated.
bool rgbToHsv(uint8_t red, uint8_t green, uint8_t blue, double* hue, double* saturation, double* value);
bool hsvToRgb(double hue, double saturation, double value, uint8_t* red, uint8_t* green, uint8_t* blue);

} // extern "C"

} // namespace wxutil
