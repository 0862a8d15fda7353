#include "CoreTestText.h"
#include "PipeTestSupport.h"

#include "tessel/CAbortedError.h"
#include "tessel/CException.h"
#include "tessel/CFinishedError.h"
#include "tessel/IURI.h"
#include "tessel/win32/CPipeClient.h"
#include "tessel/win32/pipePath.h"

#include <gtest/gtest.h>

#include <future>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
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

// socat listening on the socket of a pipe name, its standard streams ours.
struct SocatServer {
    explicit SocatServer(const String& name)
        : path(win32::pipeSocketPath(name)), peer({"socat", "UNIX-LISTEN:" + path, "STDIO"}),
          client(make<win32::CPipeClient>(name)) {}

    bool connect() {
        return peer.started() && waitUntil([&] { return client->connect(); });
    }

    std::string path;
    Peer peer;
    P<win32::CPipeClient> client;
};

} // namespace

TEST(PipeClientTest, WithoutServerNothingConnectsAndEveryOperationSaysSo) {
    P<win32::CPipeClient> client = make<win32::CPipeClient>(uniqueName("missing"));
    EXPECT_FALSE(client->connect());
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->getInStream());
    EXPECT_FALSE(client->getOutStream());
    char buffer[4] = {};
    EXPECT_EQ("Invalid pipe handle", messageOf([&] { client->write("abcd", 4); }));
    EXPECT_EQ("Invalid pipe handle", messageOf([&] { client->read(buffer, 4); }));
    EXPECT_EQ("Invalid pipe handle", messageOf([&] { client->writeByte(1); }));
    EXPECT_EQ("Invalid pipe handle", messageOf([&] { client->getAvailable(); }));
    EXPECT_TRUE(client->disconnect());
}

TEST(PipeClientTest, SocketWithoutListenerIsRefused) {
    // A socket file left behind by a server that died: connecting is refused at once.
    const String name = uniqueName("stale");
    const std::string path = win32::pipeSocketPath(name);
    ASSERT_FALSE(path.empty());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
    close(fd);
    P<win32::CPipeClient> client = make<win32::CPipeClient>(name);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(client->connect());
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500));
    unlink(path.c_str());
}

TEST(PipeClientTest, SocketLivesInThePrivateFolderOfTheUser) {
    const std::string path = win32::pipeSocketPath(String(u"a/b c"));
    ASSERT_FALSE(path.empty());
    const std::string folder = path.substr(0, path.rfind('/'));
    EXPECT_EQ("a%2Fb%20c", path.substr(folder.size() + 1));
    EXPECT_EQ("velmora", folder.substr(folder.rfind('/') + 1));
    struct stat info {};
    ASSERT_EQ(0, lstat(folder.c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(0700u, info.st_mode & 0777);
    EXPECT_EQ(geteuid(), info.st_uid);
    EXPECT_TRUE(win32::pipeSocketPath(String(u"")).empty());
}

TEST(PipeClientTest, ReadsTheBytesOfARealServerPieceByPiece) {
    SocatServer server(uniqueName("socat"));
    ASSERT_TRUE(server.connect());
    P<IPipeInStream> in = server.client->getInStream();
    ASSERT_TRUE(in);
    char buffer[32] = {};
    // Nothing waits yet: the stream answers 0 at once.
    EXPECT_EQ(0, in->read(buffer, 8));

    server.peer.send("0123456789abcdefghij");
    ASSERT_TRUE(waitUntil([&] { return server.client->getAvailable() == 20; }));
    EXPECT_EQ(20, in->getAvailable());
    EXPECT_EQ(8, in->read(buffer, 8));
    EXPECT_EQ("01234567", std::string(buffer, 8));
    EXPECT_EQ(12, in->read(buffer, 32));
    EXPECT_EQ("89abcdefghij", std::string(buffer, 12));
    EXPECT_EQ(0, in->read(buffer, 8));
    EXPECT_EQ(-1, in->getPosition());
    EXPECT_EQ(-1, in->getSize());
    EXPECT_FALSE(in->isEnd());
    EXPECT_FALSE(in->getURI());

    // readExactly waits for what has not come yet.
    auto pending = std::async(std::launch::async, [&] {
        char four[4];
        in->readExactly(four, 4);
        return std::string(four, 4);
    });
    EXPECT_EQ(std::future_status::timeout, pending.wait_for(std::chrono::milliseconds(100)));
    server.peer.send("WXYZ");
    EXPECT_EQ("WXYZ", pending.get());
}

TEST(PipeClientTest, WritesReachARealServer) {
    SocatServer server(uniqueName("socat-in"));
    ASSERT_TRUE(server.connect());
    server.client->write("hello ", 6);
    EXPECT_TRUE(server.client->writeByte('!'));
    P<IPipeOutStream> out = server.client->getOutStream();
    ASSERT_TRUE(out);
    out->write(" via stream", 11);
    EXPECT_EQ(3, out->writeSome("abc", 3));
    out->flush();
    EXPECT_EQ("hello ! via streamabc", server.peer.receive(21));
}

TEST(PipeClientTest, AServerThatCloses) {
    SocatServer server(uniqueName("socat-close"));
    ASSERT_TRUE(server.connect());
    server.peer.send("last");
    // socat closes the socket once its input ends.
    server.peer.closeInput();
    ASSERT_EQ(0, server.peer.waitExit());
    // What was sent before the end is still read, then the end shows.
    EXPECT_TRUE(server.client->isConnected());
    char buffer[8];
    server.client->read(buffer, 4);
    EXPECT_EQ("last", std::string(buffer, 4));
    try {
        server.client->read(buffer, 1);
        FAIL() << "no end of pipe";
    } catch (const CFinishedError& error) {
        EXPECT_EQ("Pipe was closed", textOf(error.getMessage()));
    }
    EXPECT_FALSE(server.client->isConnected());
    EXPECT_EQ("Invalid pipe handle", messageOf([&] { server.client->read(buffer, 1); }));
}

TEST(PipeClientTest, DisconnectFromAnotherThreadAbortsABlockedRead) {
    SocatServer server(uniqueName("socat-abort"));
    ASSERT_TRUE(server.connect());
    auto reader = std::async(std::launch::async, [&]() -> std::string {
        char buffer[4];
        try {
            server.client->read(buffer, 4);
        } catch (const CAbortedError& error) {
            return "aborted: " + textOf(error.getMessage());
        } catch (const CException& error) {
            return "other: " + textOf(error.getMessage());
        }
        return "read";
    });
    EXPECT_EQ(std::future_status::timeout, reader.wait_for(std::chrono::milliseconds(100)));
    server.client->disconnect();
    ASSERT_EQ(std::future_status::ready, reader.wait_for(std::chrono::seconds(5)));
    EXPECT_EQ("aborted: Read was aborted", reader.get());
    EXPECT_FALSE(server.client->isConnected());
}

TEST(PipeClientTest, StreamsThatOutliveTheirClientAreClosed) {
    SocatServer server(uniqueName("socat-streams"));
    ASSERT_TRUE(server.connect());
    P<IPipeInStream> in = server.client->getInStream();
    P<IPipeOutStream> out = server.client->getOutStream();
    EXPECT_FALSE(in->isClosed());
    EXPECT_FALSE(out->isClosed());
    server.client = nullptr;
    EXPECT_TRUE(in->isClosed());
    EXPECT_TRUE(out->isClosed());
    char byte;
    EXPECT_EQ("Invalid pipe handle", messageOf([&] { in->readExactly(&byte, 1); }));
    EXPECT_EQ("Invalid pipe handle", messageOf([&] { out->write("x", 1); }));
}

TEST(PipeClientTest, ClosingTheInStreamDisconnects) {
    SocatServer server(uniqueName("socat-close-stream"));
    ASSERT_TRUE(server.connect());
    server.client->getInStream()->close();
    EXPECT_FALSE(server.client->isConnected());
    EXPECT_FALSE(server.client->getInStream());
    // Connecting again reaches nothing: socat serves one client only.
    EXPECT_EQ(0, server.peer.waitExit());
    EXPECT_FALSE(server.client->connect());
}
