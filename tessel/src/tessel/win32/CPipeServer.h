#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/IPipeServer.h"
#include "tessel/IPipeServerListener.h"
#include "tessel/IThread.h"
#include "tessel/String.h"
#include "tessel/TFrailArray.h"

#include <atomic>
#include <string>
#include <vector>

namespace tessel::win32 {

class CPipeClient;

// The listening end of a pipe: a Unix-domain socket in the user's private folder that
// admits only peers of our own user. The loop runs on a thread of the thread manager and
// waits on the socket and a stop event together, so `stop` always ends it.
class CPipeServer : public CObject, public virtual IPipeServer {
public:
    class COutStream;

    // An accepted client and its number, unique over all servers of the process.
    class CConnection : public CObject {
    public:
        CConnection(P<CPipeClient> client, int32_t number);
        ~CConnection() override;
        const P<CPipeClient>& getClient() const { return m_client; }
        int32_t getNumber() const { return m_number; }

    private:
        P<CPipeClient> m_client;
        int32_t m_number;
    };

    explicit CPipeServer(const String& name);
    ~CPipeServer() override;
    CPipeServer(const CPipeServer&) = delete;
    CPipeServer& operator=(const CPipeServer&) = delete;

    void start() override;
    P<IPipeClient> acceptClient(IPipeCreatedListener* listener) override;
    void stop() override;
    void setTickLimit(int64_t tick) override;
    bool isRunning() override;
    void lock() override;
    void unlock() override;
    int32_t getConnectionCount() override;
    P<IPipeClient> getConnection(int32_t index) override;
    P<ISignal> getConnectedSignal() override { return m_connected; }
    P<ISignal> getDisconnectedSignal() override { return m_disconnected; }
    P<ISignal> getListeningSignal() override { return m_listening; }
    int32_t writeToClients(const void* buffer, int32_t count) override;
    void checkConnections() override;
    void setWaitTimeout(uint32_t milliseconds) override;
    String getPipePath() override;
    P<IPipeOutStream> getOutStream() override;
    void addListener(IPipeServerListener* listener, bool owning) override;
    void removeListener(IPipeServerListener* listener) override;

    // Milliseconds of the monotonic clock, the time base of the tick limit.
    static int64_t getTickCount();

protected:
    virtual void notifyClientConnected(IPipeClient* client);
    virtual void notifyClientDisconnected(IPipeClient* client);
    virtual void notifyDataAvailable(IPipeClient* client);

private:
    // The bound and listening socket and the path it was bound to; -1 on failure.
    struct SListener {
        int socket = -1;
        std::string path;
        dev_t device = 0;
        ino_t inode = 0;
    };

    void listenLoop();
    bool tickLimitReached();
    SListener openListener();
    void closeListener(SListener& listener);
    // Accepts one waiting peer; none when it is not our user.
    P<CPipeClient> acceptPeer(int socket);
    P<CPipeClient> addConnection(int socket);
    void resetStopEvent();

    P<IMutex> m_lock;
    P<ISignal> m_connected;
    P<ISignal> m_listening;
    P<ISignal> m_failed;
    P<ISignal> m_disconnected;
    P<ISignal> m_ready;
    String m_name;
    std::atomic<uint32_t> m_waitTimeout{1000};
    P<COutStream> m_outStream;
    std::vector<P<CConnection>> m_connections;
    int m_stopEvent = -1;
    int64_t m_tickLimit = 0;
    P<IThread> m_thread;
    TFrailArray<IPipeServerListener> m_listeners;
};

} // namespace tessel::win32
