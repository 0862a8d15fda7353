#pragma once

#include "tessel/IBase.h"
#include "tessel/IInStream.h"
#include "tessel/IOutStream.h"
#include "tessel/P.h"
#include "tessel/net/INetAddress.h"

namespace tessel::net {

// A connection to a peer with one stream each way. It is used by one thread at a time.
class IConnection : public virtual IBase {
public:
    // The connection attempt has ended, successfully or not.
    virtual bool isConnected() = 0;
    virtual void waitUntilConnected() = 0;
    // Null once that stream has been closed.
    virtual P<IInStream> getInStream() = 0;
    virtual P<IOutStream> getOutStream() = 0;
    // Null when not known.
    virtual P<INetAddress> getLocalAddress() = 0;
    virtual P<INetAddress> getRemoteAddress() = 0;
    // Closes the input stream, then the output stream.
    virtual void close() = 0;
};

} // namespace tessel::net
