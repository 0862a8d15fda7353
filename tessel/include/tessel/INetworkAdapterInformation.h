#pragma once

#include "tessel/CMacAddress.h"
#include "tessel/IString.h"
#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace tessel {

// What the system knew of one network adapter when the object was made.
class INetworkAdapterInformation : public virtual IBase {
public:
    virtual String getDescription() = 0;
    virtual String getFriendlyName() = 0;
    virtual String getDnsSuffix() = 0;
    virtual P<CMacAddress> getMacAddress() = 0;
    virtual bool isDhcpEnabled() = 0;
};

} // namespace tessel
