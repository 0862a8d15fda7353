#include "NetTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/net/CTCPAddress.h"
#include "tessel/net/win32/CSocketConnection.h"
#include "tessel/net/win32/CSocketError.h"
#include "tessel/net/win32/CTCPConnectionFactory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>

using namespace tessel;
using namespace tessel::net;
using namespace tessel::net::win32;

namespace {

constexpr uint32_t LOOPBACK = 0x7F000001u;

#define REQUIRE_SOCAT()                                                                                                \
    if (!nettest::haveProgram("socat"))                                                                                \
    GTEST_SKIP() << "socat is not installed"

P<IConnection> connectTo(int port) {
    P<IConnection> connection =
        make<CTCPConnectionFactory>()->createConnection(make<CTCPAddress>(LOOPBACK, port).get(), 0, false);
    connection->waitUntilConnected();
    return connection;
}

CSocket* socketOf(IConnection* connection) {
    return dynamic_cast<CSocketConnection*>(connection)->getSocket();
}

// A peer that sends what the test gives it and closes its side when told.
struct Sender {
    Sender() : listener("STDIO", "", true) {}
    nettest::SocatListener listener;
};

TEST(SocketStreamTest, ReadingExactlyPastThePeersCloseFailsWhileReadingGivesWhatCame) {
    REQUIRE_SOCAT();
    {
        Sender peer;
        ASSERT_NE(peer.listener.port(), 0);
        P<IConnection> connection = connectTo(peer.listener.port());
        peer.listener.program().send("abcd");
        peer.listener.program().closeInput();
        char buffer[10] = {};
        P<IInStream> in = connection->getInStream();
        EXPECT_THROW(in->readExactly(buffer, 10), CEndOfStreamError);
        EXPECT_EQ(std::string(buffer, 4), "abcd");
        EXPECT_TRUE(in->isEnd());
        EXPECT_EQ(in->getPosition(), 4);
        EXPECT_EQ(in->getSize(), -1);
        EXPECT_EQ(in->getURI(), nullptr);
    }
    {
        Sender peer;
        ASSERT_NE(peer.listener.port(), 0);
        P<IConnection> connection = connectTo(peer.listener.port());
        peer.listener.program().send("abcd");
        peer.listener.program().closeInput();
        char buffer[10] = {};
        P<IInStream> in = connection->getInStream();
        EXPECT_FALSE(in->isEnd());
        EXPECT_EQ(in->read(buffer, 10), 4);
        EXPECT_EQ(std::string(buffer, 4), "abcd");
        EXPECT_TRUE(in->isEnd());
        // The end stays.
        EXPECT_EQ(in->read(buffer, 10), 0);
        EXPECT_EQ(in->readSome(buffer, 10), 0);
        EXPECT_TRUE(in->isEnd());
    }
}

TEST(SocketStreamTest, SkippingReadsThroughTheData) {
    REQUIRE_SOCAT();
    Sender peer;
    ASSERT_NE(peer.listener.port(), 0);
    P<IConnection> connection = connectTo(peer.listener.port());
    std::string data(5000, 'x');
    data += "tail";
    peer.listener.program().send(data);
    peer.listener.program().closeInput();
    P<IInStream> in = connection->getInStream();
    in->skipExactly(3000);
    EXPECT_EQ(in->skip(1000), 1000);
    char tail[4];
    in->skipExactly(1000);
    in->readExactly(tail, 4);
    EXPECT_EQ(std::string(tail, 4), "tail");
    EXPECT_EQ(in->skip(10), 0);
    EXPECT_TRUE(in->isEnd());
    EXPECT_THROW(in->skipExactly(1), CEndOfStreamError);
    EXPECT_THROW(in->skip(-1), CInvalidArgError);
    EXPECT_THROW(in->read(nullptr, 1), CInvalidArgError);
}

TEST(SocketStreamTest, ClosingTheInputStreamShutsOnlyTheReceiveSide) {
    REQUIRE_SOCAT();
    Sender peer;
    ASSERT_NE(peer.listener.port(), 0);
    P<IConnection> connection = connectTo(peer.listener.port());
    CSocket* socket = socketOf(connection);
    connection->getInStream()->close();
    // Reading on the socket now ends at once; sending still reaches the peer.
    char byte;
    EXPECT_EQ(socket->receive(&byte, 1), -1);
    connection->getOutStream()->write("still here", 10);
    EXPECT_EQ(peer.listener.program().receive(10), "still here");
    // Closing the output stream sends the disconnect: the peer sees the end.
    connection->getOutStream()->close();
    EXPECT_EQ(peer.listener.program().receive(1, 5000), "");
}

TEST(SocketStreamTest, WritingToAClosedPeerRaisesASocketErrorAndNoSignal) {
    REQUIRE_SOCAT();
    // The peer's program ends at once, and socat closes the connection with it.
    nettest::SocatListener peer("EXEC:true");
    ASSERT_NE(peer.port(), 0);
    P<IConnection> connection = connectTo(peer.port());
    char byte;
    P<IInStream> in = connection->getInStream();
    EXPECT_EQ(in->read(&byte, 1), 0);
    EXPECT_TRUE(in->isEnd());
    P<IOutStream> out = connection->getOutStream();
    std::vector<char> block(65536, 'z');
    try {
        for (int i = 0; i < 1000; ++i)
            out->write(block.data(), int32_t(block.size()));
        FAIL() << "the writes went through";
    } catch (const CSocketError& error) {
        EXPECT_TRUE(error.getCode() == EPIPE || error.getCode() == ECONNRESET) << error.what();
    }
    // Flushing has nothing to do, also now.
    out->flush();
}

TEST(SocketStreamTest, AWaitWithoutProgressEndsWithTheTimeOut) {
    REQUIRE_SOCAT();
    Sender peer;
    ASSERT_NE(peer.listener.port(), 0);
    P<IConnection> connection = connectTo(peer.listener.port());
    socketOf(connection)->setStallTimeout(200);
    char buffer[4];
    peer.listener.program().send("ab");
    const auto start = std::chrono::steady_clock::now();
    try {
        connection->getInStream()->readExactly(buffer, 4);
        FAIL() << "no time-out";
    } catch (const CSocketError& error) {
        EXPECT_EQ(error.getCode(), ETIMEDOUT);
        EXPECT_STREQ(error.what(), "The connection timed out (code=110).");
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(std::string(buffer, 2), "ab");
    EXPECT_THROW(connection->getInStream()->read(buffer, 4), CSocketError);
}

TEST(SocketStreamTest, SixtyFourMebibytesComeBackByteForByte) {
    REQUIRE_SOCAT();
    nettest::SocatListener peer("PIPE");
    ASSERT_NE(peer.port(), 0);
    P<IConnection> connection = connectTo(peer.port());
    constexpr size_t total = 64u << 20;
    std::vector<uint8_t> data(total);
    std::mt19937 random(41);
    for (size_t i = 0; i < total; i += 4) {
        const uint32_t value = random();
        std::memcpy(&data[i], &value, 4);
    }
    P<IOutStream> out = connection->getOutStream();
    P<IInStream> in = connection->getInStream();
    std::vector<uint8_t> back(total);
    // One thread writes while this one reads, as both directions fill their buffers.
    std::thread writer([&] {
        constexpr size_t piece = 1u << 20;
        for (size_t done = 0; done < total; done += piece)
            out->write(data.data() + done, int32_t(piece));
    });
    size_t got = 0;
    while (got < total) {
        const int32_t n = in->read(back.data() + got, int32_t(std::min<size_t>(total - got, 3u << 20)));
        ASSERT_GT(n, 0);
        got += size_t(n);
    }
    writer.join();
    EXPECT_EQ(out->getPosition(), int64_t(total));
    EXPECT_EQ(in->getPosition(), int64_t(total));
    EXPECT_TRUE(back == data);
    connection->close();
}

} // namespace
