#pragma once

#include "tessel/IBase.h"
#include "tessel/IPipeInStream.h"
#include "tessel/IPipeOutStream.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

// One end of a local channel between processes of the same user. Failures are
// CException: "Invalid pipe handle" when not connected, "Error write data to pipe",
// "Error read data from pipe: <reason>"; CFinishedError "Pipe was closed" when the other
// end has gone and CAbortedError "Read was aborted" when another thread disconnected.
class IPipeClient : public virtual IBase {
public:
    // True when connected (already, or now); a missing or refusing server gives false.
    virtual bool connect() = 0;
    virtual bool disconnect() = 0;
    // False once the other end has gone and nothing is left to read.
    virtual bool isConnected() = 0;
    virtual void write(const void* buffer, int32_t count) = 0;
    // Whether the byte went out; throws only when not connected.
    virtual bool writeByte(uint8_t byte) = 0;
    // Blocks until all `count` bytes have come.
    virtual void read(void* buffer, int32_t count) = 0;
    virtual int32_t getAvailable() = 0;
    // The streams while connected, else none.
    virtual P<IPipeInStream> getInStream() = 0;
    virtual P<IPipeOutStream> getOutStream() = 0;
    virtual P<IBase> getAttachment() = 0;
    virtual void setAttachment(IBase* object) = 0;
};

} // namespace tessel
