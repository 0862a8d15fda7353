#pragma once

#include "tessel/IBase.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/ISerializable.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace kmx2::common {

// One decoded video frame: its pixels in one of the layouts RGB (1), YUY2 (2), NV12 (3)
// or YV12 (4), its size, time stamp and row order.
class IKMXPicture : public virtual tessel::IBase, public virtual tessel::ISerializable {
public:
    virtual double getTime() = 0;
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual bool isBottomUp() = 0;
    virtual void rotate(int32_t turn) = 0;
    virtual tessel::P<IKMXPicture> clone() = 0;
    // A rectangle as 32-bit pixels (blue, green, red, alpha).
    virtual tessel::P<tessel::IMemoryBlock> getPixels(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void copyPixels(void* destination, int32_t destinationPitch, int32_t x, int32_t y, int32_t width,
                            int32_t height) = 0;
    virtual tessel::P<IKMXPicture> toRGBPicture() = 0;
    virtual int32_t getPictureType() = 0;
    virtual tessel::P<tessel::IMemoryBlock> getImagePlane(int32_t plane, int32_t x, int32_t y, int32_t width,
                                                          int32_t height) = 0;
    virtual void fillBlack(void* destination, int32_t pitch, int32_t width, int32_t rows) = 0;
    virtual void copyToBuffer(void* destination, int32_t pitch, int32_t chromaOffsetHalf, int32_t destinationHeight,
                              int32_t destinationX, int32_t destinationY, int32_t x, int32_t y, int32_t width,
                              int32_t height) = 0;
    virtual tessel::String getPixelShaderEntry() = 0;
    virtual void reduceByFour() = 0;
};

} // namespace kmx2::common
