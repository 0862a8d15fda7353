#pragma once

#include "kmx2/common/IFormat.h"
#include "kmx2/common/IKMXPicture.h"
#include "kmx2/common/IKMXPlugin.h"

namespace kmx2::common {

class IVideoFormat : public virtual IFormat {
public:
    virtual const IKMXPlugin::SFormatParams* getVideoParameter() = 0;
    virtual void writeFrame(IKMXPicture* picture) = 0;
    virtual int32_t getWantedImageType() = 0;
};

} // namespace kmx2::common
