#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// An icon that a file system or the icon factory hands out.
class IIcon : public virtual IBase {
public:
    // Width and height in pixels.
    virtual void getSize(int32_t& width, int32_t& height) = 0;
};

} // namespace tessel
