#include "tessel/win32/CPipeServer.h"

#include "tessel/streamChecks.h"
#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/IPipeServerListener.h"
#include "tessel/ISignalFactory.h"
#include "tessel/IThreadManager.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CPipeClient.h"
#include "tessel/win32/pipePath.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessel::win32 {

namespace {

std::atomic<int32_t> g_nextConnectionNumber{1};

sockaddr_un socketAddress(const std::string& path) {
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// A socket file that nobody listens on any more, left by a server that ended abruptly.
bool isStaleSocket(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != geteuid())
        return false;
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const sockaddr_un address = socketAddress(path);
    const bool refused =
        connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED;
    close(probe);
    return refused;
}

} // namespace

class CPipeServer::COutStream : public CObject, public virtual IPipeOutStream {
public:
    explicit COutStream(CPipeServer* server) : m_server(server) {}
    void detach() { m_server = nullptr; }

    void write(const void* buffer, int32_t count) override {
        checkStreamBuffer(buffer, count, u"CPipeServer::COutStream::write", this);
        // A stream kept after its server went has nobody to write to.
        if (!m_server)
            throw CException(String(u"Error write to server clients. No clients connected."));
        m_server->writeToClients(buffer, count);
    }
    int32_t writeSome(const void* buffer, int32_t count) override {
        write(buffer, count);
        return count;
    }
    void flush() override {}
    int64_t getPosition() override { return -1; }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return !m_server; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }

private:
    // The server owns the stream and cuts the link when it goes.
    CPipeServer* m_server;
};

CPipeServer::CConnection::CConnection(P<CPipeClient> client, int32_t number)
    : m_client(std::move(client)), m_number(number) {}

CPipeServer::CConnection::~CConnection() = default;

CPipeServer::CPipeServer(const String& name)
    : m_lock(createMutex()), m_connected(getSignalFactory()->createSignal()),
      m_listening(getSignalFactory()->createSignal()), m_failed(getSignalFactory()->createSignal()),
      m_disconnected(getSignalFactory()->createSignal()), m_ready(getSignalFactory()->createSignal()), m_name(name),
      m_outStream(make<COutStream>(this)) {
    m_stopEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopEvent < 0)
        throw CException(String(u"Error starting Pipe Server"));
}

CPipeServer::~CPipeServer() {
    try {
        stop();
    } catch (...) {
    }
    m_outStream->detach();
    close(m_stopEvent);
}

int64_t CPipeServer::getTickCount() {
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void CPipeServer::resetStopEvent() {
    uint64_t count = 0;
    while (::read(m_stopEvent, &count, sizeof count) > 0) {
    }
}

void CPipeServer::start() {
    if (isRunning())
        return;
    m_listening->reset();
    m_failed->reset();
    m_connected->reset();
    m_disconnected->reset();
    m_ready->reset();
    resetStopEvent();

    SThreadStart routine;
    routine.owner = PFrail<IBase>(static_cast<IBase*>(this), false);
    routine.routine = [this] { listenLoop(); };
    P<IThread> thread;
    {
        // Held so that a loop that ends at once cannot clear the thread before it is kept.
        CMutexLock guard(m_lock);
        thread = getThreadManager()->createThread(routine);
        m_thread = thread;
    }
    m_ready->wait(5000);
    if (m_failed->isSet()) {
        thread->join(0);
        CMutexLock guard(m_lock);
        if (m_thread.get() == thread.get())
            m_thread = nullptr;
        throw CException(String(u"Error starting Pipe Server"));
    }
}

bool CPipeServer::tickLimitReached() {
    CMutexLock guard(m_lock);
    return m_tickLimit > 0 && getTickCount() >= m_tickLimit;
}

void CPipeServer::listenLoop() {
    m_listening->reset();
    SListener listener;
    try {
        listener = openListener();
        if (listener.socket < 0) {
            m_failed->set();
            m_ready->set();
        } else {
            m_ready->set();
            m_listening->set();
            pollfd waits[2] = {{listener.socket, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
            for (;;) {
                checkConnections();
                const int result = poll(waits, 2, int(m_waitTimeout.load() & 0x7FFFFFFF));
                if (tickLimitReached())
                    break;
                if (result < 0) {
                    if (errno == EINTR)
                        continue;
                    break;
                }
                if (result == 0)
                    continue;
                if (waits[1].revents)
                    break;
                if (waits[0].revents & POLLIN) {
                    if (acceptPeer(listener.socket))
                        m_connected->set();
                } else if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
                    break;
                }
            }
        }
    } catch (...) {
        // Nothing above this thread would catch it; `start` learns of it from the signals.
        m_failed->set();
        m_ready->set();
    }
    closeListener(listener);
    m_listening->reset();
    if (tickLimitReached()) {
        CMutexLock guard(m_lock);
        m_thread = nullptr;
    }
}

CPipeServer::SListener CPipeServer::openListener() {
    SListener listener;
    listener.path = pipeSocketPath(m_name);
    if (!fitsSocketAddress(listener.path))
        return listener;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return listener;
    const sockaddr_un address = socketAddress(listener.path);
    int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (bound != 0 && errno == EADDRINUSE && isStaleSocket(listener.path)) {
        unlink(listener.path.c_str());
        bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    struct stat info {};
    if (bound != 0 || lstat(listener.path.c_str(), &info) != 0) {
        close(fd);
        return listener;
    }
    listener.device = info.st_dev;
    listener.inode = info.st_ino;
    listener.socket = fd;
    if (listen(fd, SOMAXCONN) != 0)
        closeListener(listener);
    return listener;
}

void CPipeServer::closeListener(SListener& listener) {
    if (listener.socket < 0)
        return;
    close(listener.socket);
    listener.socket = -1;
    // Only our own socket file goes; another server may have taken the name since.
    struct stat info {};
    if (lstat(listener.path.c_str(), &info) == 0 && info.st_dev == listener.device && info.st_ino == listener.inode)
        unlink(listener.path.c_str());
}

P<CPipeClient> CPipeServer::acceptPeer(int socket) {
    const int peer = accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
        return nullptr;
    if (!CPipeClient::isOwnUser(peer)) {
        close(peer);
        return nullptr;
    }
    return addConnection(peer);
}

P<CPipeClient> CPipeServer::addConnection(int socket) {
    CMutexLock guard(m_lock);
    P<CPipeClient> client = make<CPipeClient>(socket);
    m_connections.push_back(make<CConnection>(client, g_nextConnectionNumber.fetch_add(1)));
    notifyClientConnected(client.get());
    return client;
}

P<IPipeClient> CPipeServer::acceptClient(IPipeCreatedListener* createdListener) {
    m_listening->reset();
    resetStopEvent();
    SListener listener = openListener();
    if (listener.socket < 0)
        return nullptr;
    P<CPipeClient> client;
    try {
        if (createdListener && !createdListener->onPipeCreated()) {
            closeListener(listener);
            return nullptr;
        }
        pollfd waits[2] = {{listener.socket, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
        while (!client) {
            const int result = poll(waits, 2, -1);
            if (result < 0 && errno == EINTR)
                continue;
            if (result < 0 || waits[1].revents || (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
                break;
            if (waits[0].revents & POLLIN)
                client = acceptPeer(listener.socket);
        }
    } catch (...) {
        closeListener(listener);
        throw;
    }
    closeListener(listener);
    if (client)
        m_connected->set();
    return client;
}

void CPipeServer::stop() {
    const uint64_t one = 1;
    if (::write(m_stopEvent, &one, sizeof one) < 0) {
        // Already signalled as often as an eventfd counts; the loop wakes all the same.
    }
    P<IThread> thread;
    {
        CMutexLock guard(m_lock);
        thread = m_thread;
    }
    if (thread)
        thread->join(0);
    std::vector<P<CConnection>> connections;
    {
        CMutexLock guard(m_lock);
        connections.swap(m_connections);
        if (m_thread.get() == thread.get())
            m_thread = nullptr;
    }
}

void CPipeServer::setTickLimit(int64_t tick) {
    CMutexLock guard(m_lock);
    m_tickLimit = tick;
}

bool CPipeServer::isRunning() {
    CMutexLock guard(m_lock);
    return bool(m_thread);
}

void CPipeServer::lock() {
    m_lock->lock();
}

void CPipeServer::unlock() {
    m_lock->unlock();
}

int32_t CPipeServer::getConnectionCount() {
    CMutexLock guard(m_lock);
    return int32_t(m_connections.size());
}

P<IPipeClient> CPipeServer::getConnection(int32_t index) {
    CMutexLock guard(m_lock);
    if (index < 0 || size_t(index) >= m_connections.size())
        throw CInvalidArgError(String(u"index"), String(u"CPipeServer::getConnection"), this);
    return m_connections[size_t(index)]->getClient();
}

int32_t CPipeServer::writeToClients(const void* buffer, int32_t count) {
    std::vector<P<CConnection>> connections;
    {
        CMutexLock guard(m_lock);
        connections = m_connections;
    }
    if (connections.empty())
        throw CException(String(u"Error write to server clients. No clients connected."));
    for (const P<CConnection>& connection : connections)
        connection->getClient()->write(buffer, count);
    return int32_t(connections.size());
}

void CPipeServer::checkConnections() {
    P<CConnection> removed;
    {
        CMutexLock guard(m_lock);
        for (size_t i = m_connections.size(); i-- > 0;) {
            const P<CPipeClient> client = m_connections[i]->getClient();
            if (!client->isConnected()) {
                removed = m_connections[i];
                m_connections.erase(m_connections.begin() + ptrdiff_t(i));
                notifyClientDisconnected(client.get());
                break;
            }
            int32_t available = 0;
            try {
                available = client->getAvailable();
            } catch (const CException&) {
                // Disconnected by another thread just now; the next check removes it.
            }
            if (available > 0) {
                if (!client->getAttachment())
                    notifyDataAvailable(client.get());
                break;
            }
        }
    }
    if (removed)
        m_disconnected->set();
}

void CPipeServer::setWaitTimeout(uint32_t milliseconds) {
    m_waitTimeout = milliseconds;
}

String CPipeServer::getPipePath() {
    const std::string path = pipeSocketPath(m_name);
    return fromUTF8(path.c_str(), int32_t(path.size()));
}

P<IPipeOutStream> CPipeServer::getOutStream() {
    if (getConnectionCount() == 0)
        return nullptr;
    return m_outStream;
}

void CPipeServer::addListener(IPipeServerListener* listener, bool owning) {
    CMutexLock guard(m_lock);
    m_listeners.add(listener, owning);
}

void CPipeServer::removeListener(IPipeServerListener* listener) {
    CMutexLock guard(m_lock);
    m_listeners.remove(listener);
}

void CPipeServer::notifyClientConnected(IPipeClient* client) {
    CMutexLock guard(m_lock);
    m_listeners.notifyAll([&](IPipeServerListener* listener) { listener->onClientConnected(this, client); });
}

void CPipeServer::notifyClientDisconnected(IPipeClient* client) {
    CMutexLock guard(m_lock);
    m_listeners.notifyAll([&](IPipeServerListener* listener) { listener->onClientDisconnected(this, client); });
}

void CPipeServer::notifyDataAvailable(IPipeClient* client) {
    CMutexLock guard(m_lock);
    m_listeners.notifyAll([&](IPipeServerListener* listener) { listener->onDataAvailable(this, client); });
}

} // namespace tessel::win32
