#pragma once

#include "tessel/IBase.h"
#include "tessel/IPipeClient.h"
#include "tessel/IPipeServer.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace tessel {

// Local pipe servers and clients between processes.
class IPipeManager : public virtual IBase {
public:
    // A new, idle server for the short name.
    virtual P<IPipeServer> createPipeServer(const String& name) = 0;
    // A new client for the short name, not yet connected.
    virtual P<IPipeClient> createPipeClient(const String& name) = 0;
};

P<IPipeManager>& getPipeManager();

} // namespace tessel
