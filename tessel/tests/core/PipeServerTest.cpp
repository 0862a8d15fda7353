#include "CoreTestText.h"
#include "PipeTestSupport.h"
#include "StreamTestSupport.h"

#include "tessel/CException.h"
#include "tessel/IPipeManager.h"
#include "tessel/IPipeServerListener.h"
#include "tessel/win32/CPipeClient.h"
#include "tessel/win32/CPipeServer.h"
#include "tessel/win32/pipePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>

using namespace tessel;
using pipetest::Peer;
using pipetest::uniqueName;
using pipetest::waitUntil;

namespace {

template <class F> std::string messageOf(F&& call) {
    try {
        call();
    } catch (const CException& error) {
        return textOf(error.getMessage());
    }
    return "(no exception)";
}

// Records what the server reports, in order.
class Recorder : public CObject, public virtual IPipeServerListener {
public:
    void onClientConnected(IPipeServer*, IPipeClient* client) override { add("connected", client); }
    void onClientDisconnected(IPipeServer*, IPipeClient* client) override { add("disconnected", client); }
    void onDataAvailable(IPipeServer*, IPipeClient* client) override { add("data", client); }

    std::vector<std::pair<std::string, IPipeClient*>> events() {
        std::lock_guard guard(m_mutex);
        return m_events;
    }
    size_t count(const std::string& what) {
        size_t n = 0;
        for (const auto& event : events())
            n += event.first == what;
        return n;
    }
    void clear() {
        std::lock_guard guard(m_mutex);
        m_events.clear();
    }

private:
    void add(const char* what, IPipeClient* client) {
        std::lock_guard guard(m_mutex);
        m_events.emplace_back(what, client);
    }
    std::mutex m_mutex;
    std::vector<std::pair<std::string, IPipeClient*>> m_events;
};

class CreatedListener : public CObject, public virtual IPipeServer::IPipeCreatedListener {
public:
    explicit CreatedListener(std::function<bool()> body) : m_body(std::move(body)) {}
    bool onPipeCreated() override { return m_body(); }

private:
    std::function<bool()> m_body;
};

// Accepts one client in the caller's way: acceptClient on one thread, the client
// connecting from another once the socket exists.
P<IPipeClient> acceptOne(IPipeServer& server, const P<IPipeClient>& client) {
    P<CreatedListener> listener = make<CreatedListener>([&] { return true; });
    auto accepted = std::async(std::launch::async, [&] { return server.acceptClient(listener.get()); });
    EXPECT_TRUE(waitUntil([&] { return client->connect(); }));
    if (accepted.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        return nullptr;
    return accepted.get();
}

// Restores an environment variable at the end of a test.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

bool isSocket(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

TEST(PipeServerTest, WritingWithoutClientsFails) {
    P<win32::CPipeServer> server = make<win32::CPipeServer>(uniqueName("empty"));
    EXPECT_EQ("Error write to server clients. No clients connected.",
              messageOf([&] { server->writeToClients("x", 1); }));
    EXPECT_FALSE(server->getOutStream());
    EXPECT_FALSE(server->isRunning());
    EXPECT_EQ(0, server->getConnectionCount());
}

TEST(PipeServerTest, LoopAcceptsClientsAndBroadcastsToAll) {
    const String name = uniqueName("broadcast");
    P<win32::CPipeServer> server = make<win32::CPipeServer>(name);
    P<Recorder> recorder = make<Recorder>();
    server->addListener(recorder.get(), true);
    server->setWaitTimeout(20);
    server->start();
    EXPECT_TRUE(server->isRunning());
    EXPECT_TRUE(server->getListeningSignal()->isSet());
    const std::string path = textOf(server->getPipePath());
    EXPECT_EQ(win32::pipeSocketPath(name), path);
    EXPECT_TRUE(isSocket(path));

    std::vector<P<IPipeClient>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(getPipeManager()->createPipeClient(name));
        ASSERT_TRUE(clients.back()->connect());
    }
    ASSERT_TRUE(waitUntil([&] { return server->getConnectionCount() == 3; }));
    EXPECT_TRUE(server->getConnectedSignal()->isSet());
    EXPECT_EQ(3u, recorder->count("connected"));

    const std::string message = "twenty bytes message";
    EXPECT_EQ(3, server->writeToClients(message.data(), int32_t(message.size())));
    for (const P<IPipeClient>& client : clients) {
        char buffer[20];
        client->read(buffer, 20);
        EXPECT_EQ(message, std::string(buffer, 20));
    }
    P<IPipeOutStream> broadcast = server->getOutStream();
    ASSERT_TRUE(broadcast);
    broadcast->write("ok", 2);
    for (const P<IPipeClient>& client : clients) {
        char buffer[2];
        client->getInStream()->readExactly(buffer, 2);
        EXPECT_EQ("ok", std::string(buffer, 2));
    }

    server->stop();
    EXPECT_FALSE(server->isRunning());
    EXPECT_FALSE(server->getListeningSignal()->isSet());
    EXPECT_EQ(0, server->getConnectionCount());
    EXPECT_FALSE(isSocket(path));
    // The server's ends are closed, so the clients see the end.
    char byte;
    EXPECT_THROW(clients[0]->read(&byte, 1), CException);
}

// Callers may keep the broadcast stream; once its server is gone it must not write through it.
TEST(PipeServerTest, ABroadcastStreamThatOutlivesItsServerIsClosed) {
    const String name = uniqueName("kept-stream");
    P<win32::CPipeServer> server = make<win32::CPipeServer>(name);
    server->setWaitTimeout(20);
    server->start();
    P<IPipeClient> client = getPipeManager()->createPipeClient(name);
    ASSERT_TRUE(client->connect());
    ASSERT_TRUE(waitUntil([&] { return server->getConnectionCount() == 1; }));
    P<IPipeOutStream> broadcast = server->getOutStream();
    ASSERT_TRUE(broadcast);
    EXPECT_FALSE(broadcast->isClosed());
    server = nullptr;
    EXPECT_TRUE(broadcast->isClosed());
    EXPECT_EQ("Error write to server clients. No clients connected.", messageOf([&] { broadcast->write("x", 1); }));
}

TEST(PipeServerTest, RealClientTalksToTheLoop) {
    const String name = uniqueName("socat-client");
    P<win32::CPipeServer> server = make<win32::CPipeServer>(name);
    P<Recorder> recorder = make<Recorder>();
    server->addListener(recorder.get(), false);
    server->setWaitTimeout(20);
    server->start();
    Peer socat({"socat", "-", "UNIX-CONNECT:" + textOf(server->getPipePath())});
    ASSERT_TRUE(socat.started());
    ASSERT_TRUE(waitUntil([&] { return server->getConnectionCount() == 1; }));
    socat.send("ping");
    ASSERT_TRUE(waitUntil([&] { return recorder->count("data") > 0; }));
    server->lock();
    P<IPipeClient> client = server->getConnection(0);
    server->unlock();
    EXPECT_EQ(client.get(), recorder->events().back().second);
    char buffer[4];
    client->read(buffer, 4);
    EXPECT_EQ("ping", std::string(buffer, 4));
    EXPECT_EQ(1, server->writeToClients("pong", 4));
    EXPECT_EQ("pong", socat.receive(4));

    // socat leaves once its input ends; the loop notices by itself.
    socat.closeInput();
    ASSERT_TRUE(waitUntil([&] { return server->getConnectionCount() == 0; }));
    EXPECT_TRUE(server->getDisconnectedSignal()->isSet());
    EXPECT_EQ(1u, recorder->count("disconnected"));
    server->removeListener(recorder.get());
    server->stop();
}

TEST(PipeServerTest, CheckConnectionsReportsOneEventACall) {
    const String name = uniqueName("check");
    P<IPipeServer> server = getPipeManager()->createPipeServer(name);
    P<Recorder> recorder = make<Recorder>();
    server->addListener(recorder.get(), true);
    P<IPipeClient> first = getPipeManager()->createPipeClient(name);
    P<IPipeClient> second = getPipeManager()->createPipeClient(name);
    ASSERT_NE(first.get(), second.get());
    P<IPipeClient> firstEnd = acceptOne(*server, first);
    P<IPipeClient> secondEnd = acceptOne(*server, second);
    ASSERT_TRUE(firstEnd);
    ASSERT_TRUE(secondEnd);
    ASSERT_EQ(2, server->getConnectionCount());
    recorder->clear();

    // Waiting data is announced, unless the client carries an attachment.
    first->write("abc", 3);
    ASSERT_TRUE(waitUntil([&] { return firstEnd->getAvailable() == 3; }));
    server->checkConnections();
    ASSERT_EQ(1u, recorder->events().size());
    EXPECT_EQ("data", recorder->events()[0].first);
    EXPECT_EQ(firstEnd.get(), recorder->events()[0].second);
    firstEnd->setAttachment(recorder.get());
    recorder->clear();
    server->checkConnections();
    EXPECT_TRUE(recorder->events().empty());
    firstEnd->setAttachment(nullptr);

    // A client that leaves is removed by the next check alone.
    second->disconnect();
    EXPECT_FALSE(server->getDisconnectedSignal()->isSet());
    server->checkConnections();
    ASSERT_EQ(1u, recorder->events().size());
    EXPECT_EQ("disconnected", recorder->events()[0].first);
    EXPECT_EQ(secondEnd.get(), recorder->events()[0].second);
    EXPECT_TRUE(server->getDisconnectedSignal()->isSet());
    EXPECT_EQ(1, server->getConnectionCount());
    EXPECT_FALSE(secondEnd->isConnected());
    server->lock();
    EXPECT_EQ(firstEnd.get(), server->getConnection(0).get());
    server->unlock();
    EXPECT_THROW(server->getConnection(1), CInvalidArgError);
    server->stop();
}

TEST(PipeServerTest, StartFailsWhereNoSocketCanBeMade) {
    // Longer than a socket address can hold.
    P<IPipeServer> tooLong = getPipeManager()->createPipeServer(String(std::string(120, 'n').c_str()));
    EXPECT_EQ("Error starting Pipe Server", messageOf([&] { tooLong->start(); }));
    EXPECT_FALSE(tooLong->isRunning());
    EXPECT_FALSE(tooLong->acceptClient(nullptr));

    // No private folder can be made below a plain file, not even by root.
    streamtest::TempFolder temp;
    const std::string file = temp.file("not-a-folder");
    streamtest::writeBytes(file, "x");
    EnvironmentVariable runtime("XDG_RUNTIME_DIR", file);
    P<IPipeServer> server = getPipeManager()->createPipeServer(uniqueName("no-folder"));
    EXPECT_EQ("Error starting Pipe Server", messageOf([&] { server->start(); }));
    EXPECT_FALSE(server->isRunning());
    EXPECT_FALSE(getPipeManager()->createPipeClient(uniqueName("no-folder"))->connect());
}

TEST(PipeServerTest, SocketsFollowTheRuntimeFolder) {
    streamtest::TempFolder temp;
    EnvironmentVariable runtime("XDG_RUNTIME_DIR", temp.file(""));
    const String name = uniqueName("runtime");
    P<IPipeServer> server = getPipeManager()->createPipeServer(name);
    server->start();
    EXPECT_EQ(temp.file("velmora/") + textOf(name), textOf(server->getPipePath()));
    EXPECT_TRUE(isSocket(temp.file("velmora/") + textOf(name)));
    EXPECT_TRUE(getPipeManager()->createPipeClient(name)->connect());
    server->stop();
}

TEST(PipeServerTest, ALeftOverSocketIsReplacedButALiveOneIsNot) {
    const String name = uniqueName("leftover");
    const std::string path = win32::pipeSocketPath(name);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
    close(fd);

    P<IPipeServer> server = getPipeManager()->createPipeServer(name);
    server->start();
    EXPECT_TRUE(getPipeManager()->createPipeClient(name)->connect());
    P<IPipeServer> rival = getPipeManager()->createPipeServer(name);
    EXPECT_EQ("Error starting Pipe Server", messageOf([&] { rival->start(); }));
    rival = nullptr;
    // The rival's failure left the running server's socket alone.
    EXPECT_TRUE(getPipeManager()->createPipeClient(name)->connect());
    server->stop();
    EXPECT_FALSE(isSocket(path));
}

TEST(PipeServerTest, AcceptClientTellsItsListenerAndCanBeGivenUp) {
    const String name = uniqueName("accept");
    P<IPipeServer> server = getPipeManager()->createPipeServer(name);
    // A listener that gives up: no client, no socket left behind.
    P<CreatedListener> refusing = make<CreatedListener>([&] {
        EXPECT_TRUE(isSocket(win32::pipeSocketPath(name)));
        return false;
    });
    EXPECT_FALSE(server->acceptClient(refusing.get()));
    EXPECT_FALSE(isSocket(win32::pipeSocketPath(name)));

    // The slave started by the listener connects; the socket goes once it is accepted.
    P<IPipeClient> slave = getPipeManager()->createPipeClient(name);
    std::thread starter;
    P<CreatedListener> starting = make<CreatedListener>([&] {
        starter = std::thread([&] { slave->connect(); });
        return true;
    });
    P<IPipeClient> accepted = server->acceptClient(starting.get());
    starter.join();
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(server->getConnectedSignal()->isSet());
    EXPECT_FALSE(isSocket(win32::pipeSocketPath(name)));
    slave->write("hi", 2);
    char buffer[2];
    accepted->read(buffer, 2);
    EXPECT_EQ("hi", std::string(buffer, 2));
}

TEST(PipeServerTest, StopEndsAWaitingAcceptClient) {
    P<IPipeServer> server = getPipeManager()->createPipeServer(uniqueName("stop-accept"));
    std::promise<void> created;
    P<CreatedListener> listener = make<CreatedListener>([&] {
        created.set_value();
        return true;
    });
    auto accepted = std::async(std::launch::async, [&] { return server->acceptClient(listener.get()); });
    created.get_future().wait();
    EXPECT_EQ(std::future_status::timeout, accepted.wait_for(std::chrono::milliseconds(100)));
    server->stop();
    ASSERT_EQ(std::future_status::ready, accepted.wait_for(std::chrono::seconds(5)));
    EXPECT_FALSE(accepted.get());
}

TEST(PipeServerTest, TickLimitEndsTheLoopOnceReached) {
    const String name = uniqueName("ticks");
    P<IPipeServer> server = getPipeManager()->createPipeServer(name);
    server->setWaitTimeout(10);
    server->setTickLimit(win32::CPipeServer::getTickCount() + 200);
    server->start();
    EXPECT_TRUE(server->isRunning());
    ASSERT_TRUE(waitUntil([&] { return !server->isRunning(); }));
    EXPECT_FALSE(server->getListeningSignal()->isSet());
    EXPECT_FALSE(isSocket(win32::pipeSocketPath(name)));
    // Without a limit it runs again.
    server->setTickLimit(0);
    server->start();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(server->isRunning());
    server->stop();
}

TEST(PipeServerTest, BroadcastWhileClientsComeAndGo) {
    const String name = uniqueName("churn");
    P<IPipeServer> server = getPipeManager()->createPipeServer(name);
    server->setWaitTimeout(1);
    server->start();
    std::atomic<bool> done{false};
    std::atomic<int> written{0};
    std::thread writer([&] {
        while (!done) {
            try {
                written += server->writeToClients("data", 4) > 0;
            } catch (const CException&) {
            }
        }
    });
    std::thread churn([&] {
        for (int i = 0; i < 100; ++i) {
            P<IPipeClient> client = getPipeManager()->createPipeClient(name);
            if (client->connect())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    churn.join();
    done = true;
    writer.join();
    EXPECT_GT(written.load(), 0);
    ASSERT_TRUE(waitUntil([&] { return server->getConnectionCount() == 0; }));
    server->stop();
}

TEST(PipeServerTest, APeerOfAnotherUserIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const String name = uniqueName("other-user");
    P<IPipeServer> server = getPipeManager()->createPipeServer(name);
    P<Recorder> recorder = make<Recorder>();
    server->addListener(recorder.get(), true);
    server->setWaitTimeout(10);
    server->start();
    const std::string path = textOf(server->getPipePath());
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());

    // The child connects as "nobody"; it keeps root's file-system identity so that it can
    // reach the private folder at all, and reports whether the server hung up on it.
    const pid_t child = fork();
    if (child == 0) {
        if (syscall(SYS_setresuid, -1, 65534, -1) != 0)
            _exit(2);
        syscall(SYS_setfsuid, 0);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            _exit(3);
        pollfd entry {fd, POLLIN, 0};
        if (poll(&entry, 1, 5000) != 1)
            _exit(4);
        char byte;
        _exit(recv(fd, &byte, 1, 0) == 0 ? 0 : 5);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(0, server->getConnectionCount());
    EXPECT_EQ(0u, recorder->count("connected"));
    // Our own user still gets in.
    P<IPipeClient> own = getPipeManager()->createPipeClient(name);
    EXPECT_TRUE(own->connect());
    EXPECT_TRUE(waitUntil([&] { return server->getConnectionCount() == 1; }));
    EXPECT_EQ(1u, recorder->count("connected"));
    server->stop();
}
