#pragma once

#include <cstdint>

// Copies of 32-bit pixel rectangles into buffers of another size. Every pixel is four
// bytes and byte k is channel k, whatever the pixel format; strides are signed. The
// written rectangle starts (x, y) pixels into the destination.
namespace tessel::gui {

// Nearest neighbour; first and last pixels of a line fall on the first and last source pixels.
void resampleNearest(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourceStride,
                     uint8_t* destination, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t destinationStride);
// Bilinear on bytes 0 to 2; byte 3 (alpha) comes from the upper-left neighbour unblended.
void resampleBilinear(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourceStride,
                      uint8_t* destination, int32_t x, int32_t y, int32_t width, int32_t height,
                      int32_t destinationStride);
// Gamma-correct: a Lanczos kernel when enlarging both ways, area averaging otherwise.
void resampleFiltered(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourceStride,
                      uint8_t* destination, int32_t x, int32_t y, int32_t width, int32_t height,
                      int32_t destinationStride);

// The filtered routine's tables: 256 linear values, and 250,000 encoded bytes indexed by
// a linear value times 200,000.
const float* getLinearisationTable();
const uint8_t* getEncodingTable();

} // namespace tessel::gui
