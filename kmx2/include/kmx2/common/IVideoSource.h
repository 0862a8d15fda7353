#pragma once

#include "kmx2/common/IKMXPicture.h"
#include "kmx2/common/ISource.h"

namespace kmx2::common {

class IVideoSource : public virtual ISource {
public:
    virtual void setMaxSize(int32_t width, int32_t height) = 0;
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual double peekNextPictureTimestamp() = 0;
    virtual tessel::P<IKMXPicture> getNextPicture() = 0;
    virtual int32_t getPixelAspectNum() = 0;
    virtual int32_t getPixelAspectDen() = 0;
    virtual int32_t getPictureOption() = 0;
    virtual void setPictureOption(int32_t option) = 0;
    virtual double getFrameDuration() = 0;
    virtual int32_t getFrameRateNum() = 0;
    virtual int32_t getFrameRateDen() = 0;
};

} // namespace kmx2::common
