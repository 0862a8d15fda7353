#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace subtitle {

// A 32-bit picture with alpha: bytes blue, green, red, alpha; rows from the top.
class ISubtitlePicture : public virtual tessel::IBase {
public:
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual uint8_t* getPixels() = 0;
    virtual int64_t getLineDistance() = 0;
};

} // namespace subtitle
