#pragma once

#include "tessel/CObject.h"
#include "tessel/IPipeClient.h"
#include "tessel/String.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace tessel::win32 {

// One end of a pipe: a Unix-domain stream socket. A client made by name connects to the
// socket of that name; the server wraps each accepted socket in a client of its own.
// Either end accepts a peer only when it runs as our user.
class CPipeClient : public CObject, public virtual IPipeClient {
public:
    class CInStream;
    class COutStream;

    explicit CPipeClient(const String& name);
    // Takes over a connected socket; used by the server.
    explicit CPipeClient(int socket);
    ~CPipeClient() override;
    CPipeClient(const CPipeClient&) = delete;
    CPipeClient& operator=(const CPipeClient&) = delete;

    bool connect() override;
    bool disconnect() override;
    bool isConnected() override;
    void write(const void* buffer, int32_t count) override;
    bool writeByte(uint8_t byte) override;
    void read(void* buffer, int32_t count) override;
    int32_t getAvailable() override;
    P<IPipeInStream> getInStream() override;
    P<IPipeOutStream> getOutStream() override;
    P<IBase> getAttachment() override;
    void setAttachment(IBase* object) override;

    // Whether the peer of a connected socket runs as this process's user.
    static bool isOwnUser(int socket);

private:
    int checkedSocket() const;
    // Closes the socket, or only the given one when it is still ours.
    void closeSocket(int expected = -1);

    // Another thread may disconnect while one reads or writes. Each operation uses the
    // socket under a shared lock; closing shuts the socket down at once, which wakes a
    // blocked operation, but gives its number back only after the last use, so that no
    // operation ever reaches a socket that took the number meanwhile.
    std::atomic<int> m_socket{-1};
    mutable std::shared_mutex m_socketUse;
    std::atomic<bool> m_aborted{false};
    String m_name;
    P<CInStream> m_inStream;
    P<COutStream> m_outStream;
    std::mutex m_attachmentMutex;
    P<IBase> m_attachment;
};

} // namespace tessel::win32
