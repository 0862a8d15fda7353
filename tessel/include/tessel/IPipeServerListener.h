#pragma once

#include "tessel/IBase.h"

namespace tessel {

class IPipeClient;
class IPipeServer;

// Told of a pipe server's clients; called under the server's lock.
class IPipeServerListener : public virtual IBase {
public:
    virtual void onClientConnected(IPipeServer* server, IPipeClient* client) = 0;
    virtual void onClientDisconnected(IPipeServer* server, IPipeClient* client) = 0;
    virtual void onDataAvailable(IPipeServer* server, IPipeClient* client) = 0;
};

} // namespace tessel
