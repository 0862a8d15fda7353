#include "NetTestSupport.h"

#include "../core/CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/net/CConnectionManager.h"
#include "tessel/net/CIPAddress.h"
#include "tessel/net/CTCPAddress.h"
#include "tessel/net/win32/CSocketConnection.h"
#include "tessel/net/win32/CSocketError.h"
#include "tessel/net/win32/CTCPConnectionFactory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>

using namespace tessel;
using namespace tessel::net;
using namespace tessel::net::win32;

namespace {

constexpr uint32_t LOOPBACK = 0x7F000001u;

P<IConnectionManager> tcpManager() {
    P<CConnectionManager> manager = make<CConnectionManager>();
    manager->addFactory(make<CTCPConnectionFactory>().get());
    return manager;
}

P<IConnection> connectTo(int port) {
    return tcpManager()->createConnection(make<CTCPAddress>(LOOPBACK, port).get(), 0, false);
}

bool descriptorOpen(int handle) {
    return fcntl(handle, F_GETFD) != -1 || errno != EBADF;
}

#define REQUIRE_SOCAT()                                                                                                \
    if (!nettest::haveProgram("socat"))                                                                                \
    GTEST_SKIP() << "socat is not installed"

TEST(ConnectionManagerTest, AnAddressWithoutAPortIsNoFactorysBusiness) {
    P<IConnectionManager> manager = tcpManager();
    P<INetAddress> ip = make<CIPAddress>(LOOPBACK);
    EXPECT_EQ(manager->tryCreateConnection(ip, 0, false), nullptr);
    try {
        manager->createConnection(ip, 0, false);
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_STREQ(error.what(), "Cannot create network connection. The address type is not supported.");
        EXPECT_EQ(textOf(error.getName()), "Error");
    }
    P<CTCPConnectionFactory> factory = make<CTCPConnectionFactory>();
    EXPECT_EQ(factory->tryCreateConnection(ip, 0, false), nullptr);
    EXPECT_THROW(factory->createConnection(ip, 0, false), CCastError);
    EXPECT_THROW(factory->createConnection(make<CTCPAddress>(LOOPBACK, -1).get(), 0, false), CInvalidArgError);

    // Without factories nothing is served; a removed factory is asked no more.
    P<CConnectionManager> empty = make<CConnectionManager>();
    empty->addFactory(factory.get());
    EXPECT_TRUE(empty->removeFactory(factory.get()));
    EXPECT_FALSE(empty->removeFactory(factory.get()));
    EXPECT_EQ(empty->tryCreateConnection(make<CTCPAddress>(LOOPBACK, 1).get(), 0, false), nullptr);
}

TEST(ConnectionManagerTest, TheLastAddedFactoryIsAskedFirst) {
    struct Factory : CObject, IConnectionFactory {
        P<IConnection> answer;
        int asked = 0;
        P<IConnection> tryCreateConnection(INetAddress*, int32_t, bool) override {
            ++asked;
            return answer;
        }
        P<IConnection> createConnection(INetAddress* a, int32_t o, bool f) override {
            return tryCreateConnection(a, o, f);
        }
    };
    P<Factory> first = make<Factory>();
    P<Factory> second = make<Factory>();
    P<CConnectionManager> manager = make<CConnectionManager>();
    manager->addFactory(first.get());
    manager->addFactory(second.get());
    EXPECT_EQ(manager->tryCreateConnection(nullptr, 0, false), nullptr);
    EXPECT_EQ(first->asked, 1);
    EXPECT_EQ(second->asked, 1);
    REQUIRE_SOCAT();
    nettest::SocatListener peer("PIPE");
    ASSERT_NE(peer.port(), 0);
    P<IConnection> real = connectTo(peer.port());
    second->answer = real;
    EXPECT_EQ(manager->tryCreateConnection(nullptr, 0, false), real);
    EXPECT_EQ(first->asked, 1);
    real->close();
}

TEST(ConnectionTest, AConnectionToAListenerConnectsAndKnowsItsAddresses) {
    REQUIRE_SOCAT();
    nettest::SocatListener peer("PIPE");
    ASSERT_NE(peer.port(), 0);
    P<IConnection> connection = connectTo(peer.port());
    connection->waitUntilConnected();
    EXPECT_TRUE(connection->isConnected());
    P<INetAddress> local = connection->getLocalAddress();
    ASSERT_NE(local, nullptr);
    auto* localTCP = dynamic_cast<ITCPAddress*>(local.get());
    ASSERT_NE(localTCP, nullptr);
    EXPECT_EQ(localTCP->getIP(), LOOPBACK);
    EXPECT_GT(localTCP->getPort(), 0);
    // The remote address is known when the connect had completed at creation.
    if (P<INetAddress> remote = connection->getRemoteAddress()) {
        EXPECT_TRUE(remote->equals(make<CTCPAddress>(LOOPBACK, peer.port()).get()));
    }
    connection->close();
}

TEST(ConnectionTest, AConnectionIsNotConnectedWhileTheListenerIsTooBusyToTakeIt) {
    REQUIRE_SOCAT();
    // A listener whose backlog of one is filled by another client leaves further
    // handshakes unanswered until it accepts again.
    nettest::SocatListener peer("PIPE", ",backlog=0,fork");
    ASSERT_NE(peer.port(), 0);
    kill(peer.program().pid(), SIGSTOP);
    const int filler = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(LOOPBACK);
    target.sin_port = htons(uint16_t(peer.port()));
    ASSERT_EQ(connect(filler, reinterpret_cast<sockaddr*>(&target), sizeof target), 0);

    P<IConnection> connection = connectTo(peer.port());
    EXPECT_FALSE(connection->isConnected());
    EXPECT_EQ(connection->getRemoteAddress(), nullptr);
    EXPECT_NE(connection->getLocalAddress(), nullptr);
    // A write waits until the connection is there, then goes out whole.
    std::thread resume([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(peer.program().pid(), SIGCONT);
    });
    const std::string message = "written while connecting";
    connection->getOutStream()->write(message.data(), int32_t(message.size()));
    resume.join();
    EXPECT_TRUE(connection->isConnected());
    std::string echoed(message.size(), '\0');
    connection->getInStream()->readExactly(echoed.data(), int32_t(echoed.size()));
    EXPECT_EQ(echoed, message);
    connection->close();
    close(filler);
}

TEST(ConnectionTest, ClosingBothStreamsClosesTheSocket) {
    REQUIRE_SOCAT();
    nettest::SocatListener peer("PIPE");
    ASSERT_NE(peer.port(), 0);
    P<IConnection> connection = connectTo(peer.port());
    auto* socketConnection = dynamic_cast<CSocketConnection*>(connection.get());
    ASSERT_NE(socketConnection, nullptr);
    P<CSocket> socket = socketConnection->getSocket();
    const int handle = socket->getHandle();

    P<IInStream> in = connection->getInStream();
    P<IOutStream> out = connection->getOutStream();
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    in->close();
    EXPECT_EQ(connection->getInStream(), nullptr);
    EXPECT_NE(connection->getOutStream(), nullptr);
    EXPECT_TRUE(descriptorOpen(handle));
    EXPECT_EQ(socket->getHandle(), handle);
    in->close();
    out->close();
    EXPECT_EQ(connection->getOutStream(), nullptr);
    EXPECT_EQ(socketConnection->getSocket(), nullptr);
    EXPECT_EQ(socket->getHandle(), -1);
    EXPECT_TRUE(in->isClosed());
    EXPECT_TRUE(out->isClosed());
    EXPECT_THROW(in->readSome(nullptr, 0), CStreamClosedError);
    EXPECT_THROW(out->write("x", 1), CStreamClosedError);
    connection->close();
}

TEST(ConnectionTest, CloseOfTheConnectionClosesBothStreamsAndStreamsMayOutliveIt) {
    REQUIRE_SOCAT();
    nettest::SocatListener peer("PIPE");
    ASSERT_NE(peer.port(), 0);
    P<IConnection> connection = connectTo(peer.port());
    P<IInStream> in = connection->getInStream();
    P<IOutStream> out = connection->getOutStream();
    connection->close();
    EXPECT_TRUE(in->isClosed());
    EXPECT_TRUE(out->isClosed());
    EXPECT_EQ(connection->getInStream(), nullptr);

    // Streams kept after their connection is gone still work and close on their own.
    P<IConnection> second = connectTo(peer.port());
    P<IOutStream> kept = second->getOutStream();
    second = nullptr;
    EXPECT_FALSE(kept->isClosed());
    kept->close();
}

TEST(ConnectionTest, ARefusedConnectShowsThroughTheStreams) {
    const int port = nettest::unusedPort();
    ASSERT_NE(port, 0);
    P<IConnection> connection = connectTo(port);
    connection->waitUntilConnected();
    EXPECT_TRUE(connection->isConnected());
    char byte = 0;
    try {
        connection->getInStream()->readExactly(&byte, 1);
        FAIL() << "no error";
    } catch (const CSocketError& error) {
        EXPECT_EQ(error.getCode(), ECONNREFUSED);
        EXPECT_STREQ(error.what(), "Connection refused by the remote side (code=111).");
    }
}

} // namespace
