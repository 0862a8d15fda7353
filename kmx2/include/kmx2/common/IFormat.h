#pragma once

#include "tessel/IBase.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace kmx2::common {

// What a plug-in or a built-in writer writes a file with.
class IFormat : public virtual tessel::IBase {
public:
    virtual bool isOpened() = 0;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual tessel::P<tessel::IURI> getURI() = 0;
    virtual bool isLicenceFree() = 0;
    virtual tessel::String getPluginName() = 0;
    virtual int64_t getEstimatedSizeBytes(double duration) = 0;
};

} // namespace kmx2::common
