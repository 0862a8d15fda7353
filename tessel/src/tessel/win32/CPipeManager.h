#pragma once

#include "tessel/CObject.h"
#include "tessel/IPipeManager.h"

namespace tessel::win32 {

class CPipeManager : public CObject, public virtual IPipeManager {
public:
    P<IPipeServer> createPipeServer(const String& name) override;
    P<IPipeClient> createPipeClient(const String& name) override;
};

} // namespace tessel::win32
