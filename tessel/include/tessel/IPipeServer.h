#pragma once

#include "tessel/IBase.h"
#include "tessel/IPipeClient.h"
#include "tessel/IPipeOutStream.h"
#include "tessel/ISignal.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class IPipeServerListener;

// The listening end of a local channel: either a loop on its own thread that keeps
// accepting clients (`start` to `stop`), or one client accepted in the caller's thread.
class IPipeServer : public virtual IBase {
public:
    // Told once the channel exists and before the server waits for its client, so that
    // the client program can be started; false gives up.
    class IPipeCreatedListener : public virtual IBase {
    public:
        virtual bool onPipeCreated() = 0;
    };

    // Starts the listening loop; CException "Error starting Pipe Server" when it cannot
    // listen.
    virtual void start() = 0;
    // Waits for one client; none when the channel cannot be made, the listener gives up
    // or `stop` is called meanwhile.
    virtual P<IPipeClient> acceptClient(IPipeCreatedListener* listener) = 0;
    virtual void stop() = 0;
    // A positive value ends the loop once the tick count (milliseconds of the monotonic
    // clock) has reached it.
    virtual void setTickLimit(int64_t tick) = 0;
    virtual bool isRunning() = 0;
    // Holds the connection list still while the caller walks it.
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual int32_t getConnectionCount() = 0;
    virtual P<IPipeClient> getConnection(int32_t index) = 0;
    virtual P<ISignal> getConnectedSignal() = 0;
    virtual P<ISignal> getDisconnectedSignal() = 0;
    virtual P<ISignal> getListeningSignal() = 0;
    // Writes the whole buffer to every client; the number of clients. CException
    // "Error write to server clients. No clients connected." without any.
    virtual int32_t writeToClients(const void* buffer, int32_t count) = 0;
    // Reports at most one event: a client that has gone is removed, or waiting data of a
    // client without attachment is announced.
    virtual void checkConnections() = 0;
    virtual void setWaitTimeout(uint32_t milliseconds) = 0;
    // The local path of the channel's socket.
    virtual String getPipePath() = 0;
    // A stream to all clients while there is one, else none.
    virtual P<IPipeOutStream> getOutStream() = 0;
    // An owning entry holds a reference; a weak one must be removed before it goes.
    virtual void addListener(IPipeServerListener* listener, bool owning) = 0;
    virtual void removeListener(IPipeServerListener* listener) = 0;
};

} // namespace tessel
