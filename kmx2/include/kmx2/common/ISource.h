#pragma once

#include "tessel/IBase.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace kmx2::common {

// What a plug-in reads a file with. Audio and video sources derive from it; one object
// may be both.
class ISource : public virtual tessel::IBase {
public:
    virtual bool isOpened() = 0;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual void skipToTime(double seconds) = 0;
    virtual double getDuration() = 0;
    virtual int32_t getBufferStatus() = 0;
    virtual bool isEOF() = 0;
    virtual void setStartTime(double seconds) = 0;
    virtual double getStartTime() = 0;
    virtual tessel::P<tessel::IURI> getURI() = 0;
    // The plug-in's statement that its codec needs no licence fee.
    virtual bool isLicenceFree() = 0;
    virtual tessel::String getPluginName() = 0;
};

} // namespace kmx2::common
