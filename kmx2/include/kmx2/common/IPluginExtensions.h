#pragma once

#include "tessel/IBase.h"
#include "tessel/ISerializable.h"
#include "tessel/String.h"

#include <cstdint>

namespace kmx2::common {

// The file extensions (without the dot) that a plug-in handles for some media types.
class IPluginExtensions : public virtual tessel::IBase, public virtual tessel::ISerializable {
public:
    virtual int32_t getCount() = 0;
    // No range check: callers stay below the count.
    virtual tessel::String getExtension(int32_t index) = 0;
};

} // namespace kmx2::common
