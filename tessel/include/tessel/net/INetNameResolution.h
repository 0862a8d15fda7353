#pragma once

#include "tessel/IBase.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/net/INetAddress.h"

namespace tessel::net {

// A name resolution that finishes in the background.
class INetNameResolution : public virtual IBase {
public:
    virtual P<IURI> getURI() = 0;
    virtual bool isFinished() = 0;
    virtual void wait() = 0;
    // The address found, or null.
    virtual P<INetAddress> getAddress() = 0;
    virtual void cancel() = 0;
};

} // namespace tessel::net
