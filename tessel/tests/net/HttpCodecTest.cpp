#include "NetTestSupport.h"

#include "../core/CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CStreamError.h"
#include "tessel/net/CConnectionManager.h"
#include "tessel/net/CHTTPRequest.h"
#include "tessel/net/CHTTPResponse.h"
#include "tessel/net/CTCPAddress.h"
#include "tessel/net/win32/CTCPConnectionFactory.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

using namespace tessel;
using namespace tessel::net;

namespace {

// An input stream fed in pieces: a non-waiting read gets at most what is left of the
// current piece (an empty piece: nothing has arrived yet), a waiting read goes on through
// the pieces. The end comes after the last piece unless the stream is kept open.
class PieceInStream : public CObject, public virtual IInStream {
public:
    explicit PieceInStream(std::vector<std::string> pieces, bool endAfterLast = true)
        : m_pieces(pieces.begin(), pieces.end()), m_endAfterLast(endAfterLast) {}

    int64_t getPosition() override { return m_position; }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readExactly(void* buffer, int32_t count) override {
        if (read(buffer, count) != count)
            throw CEndOfStreamError();
    }
    int32_t read(void* buffer, int32_t count) override {
        ++waitingReads;
        int32_t done = 0;
        while (done < count && !m_pieces.empty())
            done += take(static_cast<char*>(buffer) + done, count - done);
        return done;
    }
    int32_t readSome(void* buffer, int32_t count) override {
        return m_pieces.empty() ? 0 : take(static_cast<char*>(buffer), count);
    }
    void skipExactly(int32_t) override {}
    int32_t skip(int32_t) override { return 0; }
    int32_t skipSome(int32_t) override { return 0; }
    bool isEnd() override { return m_pieces.empty() && m_endAfterLast; }

    int waitingReads = 0;

private:
    int32_t take(char* buffer, int32_t count) {
        std::string& piece = m_pieces.front();
        int32_t n = std::min<int32_t>(count, int32_t(piece.size()));
        std::memcpy(buffer, piece.data(), size_t(n));
        piece.erase(0, size_t(n));
        if (piece.empty())
            m_pieces.pop_front();
        m_position += n;
        return n;
    }

    std::deque<std::string> m_pieces;
    bool m_endAfterLast;
    int64_t m_position = 0;
};

// Takes at most three bytes per non-waiting write; the waiting write takes everything.
class TrickleOutStream : public CObject, public virtual IOutStream {
public:
    int64_t getPosition() override { return int64_t(bytes.size()); }
    int64_t getSize() override { return int64_t(bytes.size()); }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void write(const void* buffer, int32_t count) override { bytes.append(static_cast<const char*>(buffer), count); }
    int32_t writeSome(const void* buffer, int32_t count) override {
        ++calls;
        int32_t n = std::min(count, 3);
        bytes.append(static_cast<const char*>(buffer), size_t(n));
        return n;
    }
    void flush() override {}

    std::string bytes;
    int calls = 0;
};

P<IURI> uri(const char* text) {
    return make<CURI>(String(text));
}

std::string readAll(CHTTPResponse& response, bool blocking, int maxCalls = 100000) {
    std::string body;
    char buffer[333];
    for (int i = 0; i < maxCalls && !response.isComplete(); ++i) {
        int32_t n = response.read(buffer, sizeof buffer, blocking);
        body.append(buffer, size_t(n));
    }
    return body;
}

std::string expectFormatError(const std::vector<std::string>& pieces) {
    P<PieceInStream> in = make<PieceInStream>(pieces);
    CHTTPResponse response(in);
    try {
        readAll(response, true, 50);
    } catch (const CParseError& error) {
        return error.what();
    }
    return "no error";
}

const char* const FORMAT_ERROR = "The response received from the HTTP server does not have the expected format.";

} // namespace

TEST(HttpCodecRequestTest, TheHeaderIsTheRequestLineTheFieldsAndABlankLineInLatin1) {
    P<TrickleOutStream> out = make<TrickleOutStream>();
    CHTTPRequest request(String("POST"), uri("/~cddb/cddb.cgi?a=1").get(), out);
    request.setHeader(String("Host"), String("freedb.example:80"));
    request.setHeader(String("Connection"), String("close"));
    request.setHeader(String("X-Name"), String(u"M\u00fcller"));
    request.setHeader(String("X-Gone"), String("soon"));
    request.setHeader(String("x-gone"), String()); // removes it, whatever the case
    ASSERT_TRUE(request.sendHeader(true));
    request.setHeader(String("X-Late"), String("not sent"));
    EXPECT_EQ(request.write("body", 4, true), 4);
    EXPECT_TRUE(request.finish(true));

    const std::string& bytes = out->bytes;
    const std::string requestLine = "POST /~cddb/cddb.cgi?a=1 HTTP/1.1\r\n";
    ASSERT_EQ(bytes.substr(0, requestLine.size()), requestLine);
    const size_t end = bytes.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(bytes.substr(end + 4), "body");
    // The fields come in the list's own order.
    std::string fields = bytes.substr(requestLine.size(), end + 2 - requestLine.size());
    for (const char* line : {"Host: freedb.example:80\r\n", "Connection: close\r\n", "X-Name: M\xfcller\r\n"}) {
        const size_t at = fields.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        fields.erase(at, std::strlen(line));
    }
    EXPECT_EQ(fields, "");
    EXPECT_EQ(request.getBodyBytesSent(), 4);
}

TEST(HttpCodecRequestTest, LineBreaksInValuesBecomeFoldedLines) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"a\nb", "X: a\r\n b\r\n"},
        {u"a\r\nb", "X: a\r\n b\r\n"},
        {u"a\rb\n\nc", "X: a\r\n b\r\n \r\n c\r\n"},
    };
    for (const auto& [value, line] : cases) {
        P<TrickleOutStream> out = make<TrickleOutStream>();
        CHTTPRequest request(String("GET"), uri("http://example.org:81/p?q#f").get(), out);
        request.setHeader(String("X"), String(value));
        ASSERT_TRUE(request.finish(true));
        EXPECT_EQ(out->bytes, std::string("GET http://example.org:81/p?q#f HTTP/1.1\r\n") + line + "\r\n");
    }
}

TEST(HttpCodecRequestTest, NonBlockingStepsFinishAfterSeveralCalls) {
    P<TrickleOutStream> out = make<TrickleOutStream>();
    CHTTPRequest request(String("GET"), uri("/x").get(), out);
    request.setHeader(String("Host"), String("h"));
    const std::string header = "GET /x HTTP/1.1\r\nHost: h\r\n\r\n";
    int calls = 0;
    while (!request.sendHeader(false))
        ASSERT_LT(++calls, 100);
    EXPECT_EQ(out->bytes, header);
    EXPECT_GT(calls, 5);

    // Body bytes wait for the header, which write sends first.
    request.setOutStream(out);
    out->bytes.clear();
    std::string body = "0123456789";
    size_t sent = 0;
    int empty = 0;
    for (int i = 0; sent < body.size(); ++i) {
        ASSERT_LT(i, 100);
        int32_t n = request.write(body.data() + sent, int32_t(body.size() - sent), false);
        empty += n == 0;
        sent += size_t(n);
    }
    EXPECT_GE(empty, 5);
    EXPECT_TRUE(request.finish(false));
    EXPECT_EQ(out->bytes, header + body);
    EXPECT_EQ(request.getBodyBytesSent(), 10);

    // A new method starts over: the header goes out again.
    request.setMethod(String("HEAD"));
    EXPECT_TRUE(request.finish(true));
    EXPECT_EQ(out->bytes.substr(header.size() + body.size()), "HEAD /x HTTP/1.1\r\nHost: h\r\n\r\n");
}

TEST(HttpCodecResponseTest, StatusLines) {
    struct Case {
        const char* line;
        int code;
        const char* reason;
    };
    const Case cases[] = {
        {"HTTP/1.1 404", 404, ""},
        {"HTTP/1.1 200 OK", 200, "OK"},
        {"HTTP/1.0 301 Moved  Permanently ", 301, "Moved  Permanently "},
        {"HTTP/1.1 200OK", -1, nullptr},
        {"HTTP/1.1", -1, nullptr},
        {"HTTP/1.1 99999999999", -1, nullptr},
    };
    for (const Case& c : cases) {
        P<PieceInStream> in = make<PieceInStream>(std::vector<std::string>{std::string(c.line) + "\r\n\r\n"});
        CHTTPResponse response(in);
        if (c.code < 0) {
            try {
                response.readHeader(true);
                ADD_FAILURE() << c.line;
            } catch (const CParseError& error) {
                EXPECT_STREQ(error.what(), FORMAT_ERROR);
            }
            continue;
        }
        ASSERT_TRUE(response.readHeader(true)) << c.line;
        EXPECT_EQ(response.getStatusCode(), c.code);
        EXPECT_EQ(textOf(response.getReasonPhrase()), c.reason);
        EXPECT_EQ(response.isSuccess(), c.code == 200);
    }
}

TEST(HttpCodecResponseTest, FieldsJoinByNameWhateverTheCase) {
    P<PieceInStream> stream = make<PieceInStream>(std::vector<std::string>{
        "HTTP/1.1 200 OK\r\n"
        "X: 1\r\n"
        "x: 2\r\n"
        "Folded:  first \r\n"
        " \t second\t\r\n"
        "no colon here\r\n"
        "Empty:\r\n"
        "Content-Length: 5\r\n"
        "\r\n"
        "hello"});
    CHTTPResponse response(stream);
    ASSERT_TRUE(response.readHeader(true));
    EXPECT_EQ(textOf(response.getHeader(String("X"))), "1,2");
    EXPECT_EQ(textOf(response.getHeader(String("FOLDED"))), "first\r\nsecond");
    EXPECT_EQ(textOf(response.getHeader(String("empty"))), "");
    EXPECT_TRUE(response.getHeader(String("no colon here"))->isNull());
    EXPECT_FALSE(response.isChunked());
    EXPECT_EQ(readAll(response, true), "hello");
}

TEST(HttpCodecResponseTest, ChunkedBodies) {
    const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n";
    const std::string data26 = "abcdefghijklmnopqrstuvwxyz";
    {
        // An extension of four characters fits; the stream goes on past the last chunk.
        P<PieceInStream> in = make<PieceInStream>(
            std::vector<std::string>{head, "1A;abcd\r\n", data26, "\r\n3\r\n", "ABC\r\n0\r\n\r\ntrailing garbage"});
        CHTTPResponse response(in);
        ASSERT_TRUE(response.readHeader(true));
        EXPECT_TRUE(response.isChunked());
        EXPECT_EQ(readAll(response, true), data26 + "ABC");
        EXPECT_TRUE(response.isComplete());
        char buffer[8];
        EXPECT_EQ(response.read(buffer, 8, true), 0);
    }
    {
        // The same, stepped without waiting, a byte at a time.
        std::vector<std::string> pieces;
        for (char c : head + "1a;abcd\r\n" + data26 + "\r\n0\r\n\r\n") {
            pieces.emplace_back(1, c);
            pieces.emplace_back(); // nothing arrived in between
        }
        P<PieceInStream> in = make<PieceInStream>(pieces, false);
        CHTTPResponse response(in);
        EXPECT_EQ(readAll(response, false), data26);
        EXPECT_TRUE(response.isComplete());
        EXPECT_EQ(in->waitingReads, 0);
    }
    EXPECT_EQ(expectFormatError({head, "1A;abcdef\r\n", data26, "\r\n0\r\n\r\n"}), FORMAT_ERROR);
    EXPECT_EQ(expectFormatError({head, "3\r\nABCx\r\n0\r\n\r\n"}), FORMAT_ERROR);
}

TEST(HttpCodecResponseTest, APlainBodyEndsWithTheStream) {
    P<PieceInStream> in = make<PieceInStream>(std::vector<std::string>{"HTTP/1.1 200 OK\r\n\r\nabc", "", "defg", ""},
                                              false);
    CHTTPResponse response(in);
    ASSERT_TRUE(response.readHeader(false));
    char buffer[100];
    // What came with the header comes first, and alone.
    EXPECT_EQ(response.read(buffer, 100, false), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(response.read(buffer, 100, false), 0);
    EXPECT_FALSE(response.isComplete());
    EXPECT_EQ(response.read(buffer, 100, false), 4);
    EXPECT_FALSE(response.isComplete());
    EXPECT_EQ(response.read(buffer, 100, false), 0);
    EXPECT_FALSE(response.isComplete()); // the stream has not ended yet
}

TEST(HttpCodecResponseTest, TheHeaderBufferGrowsInSteps) {
    std::string header = "HTTP/1.1 200 OK\r\n";
    size_t lines = 0;
    for (; header.size() < 2990; ++lines)
        header += "X-Padding: " + std::string(50, 'p') + "\r\n";
    header += "\r\n";
    ASSERT_LT(header.size(), 3072u);
    ASSERT_GT(header.size(), 2048u);
    P<PieceInStream> in = make<PieceInStream>(std::vector<std::string>{header + "body"});
    CHTTPResponse response(in);
    EXPECT_EQ(response.getBufferCapacity(), 1024);
    EXPECT_FALSE(response.readHeader(true));
    EXPECT_EQ(response.getBufferCapacity(), 1024);
    EXPECT_FALSE(response.readHeader(true));
    EXPECT_EQ(response.getBufferCapacity(), 2048);
    EXPECT_TRUE(response.readHeader(true));
    EXPECT_EQ(response.getBufferCapacity(), 3072);
    EXPECT_EQ(textOf(response.getHeader(String("x-padding"))).size(), lines * 51 - 1);
    EXPECT_EQ(readAll(response, true), "body");
}

TEST(HttpCodecResponseTest, HeadersThatNeverEnd) {
    {
        P<PieceInStream> in = make<PieceInStream>(std::vector<std::string>{"HTTP/1.1 200 OK\r\nX: 1\r\n"});
        CHTTPResponse response(in);
        try {
            response.readHeader(true);
            FAIL() << "no error";
        } catch (const CStreamError& error) {
            EXPECT_STREQ(error.what(), "Incomplete HTTP Header\nHTTP/1.1 200 OK\r\nX: 1\r\n");
        }
    }
    {
        // A peer that keeps sending fields is stopped at 64 KiB.
        std::vector<std::string> pieces{"HTTP/1.1 200 OK\r\n"};
        for (int i = 0; i < 2000; ++i)
            pieces.push_back("X-Field: " + std::string(60, 'f') + "\r\n");
        P<PieceInStream> in = make<PieceInStream>(pieces, false);
        CHTTPResponse response(in);
        int calls = 0;
        try {
            while (!response.readHeader(true))
                ASSERT_LT(++calls, 100);
            FAIL() << "no error";
        } catch (const CStreamError& error) {
            EXPECT_EQ(std::string(error.what()).find("Incomplete"), std::string::npos);
            EXPECT_EQ(response.getBufferCapacity(), 64 * 1024);
        }
    }
}

namespace {

// The loopback peer of the HTTP client tests: Python's own HTTP server.
class PythonPeer {
public:
    PythonPeer() : m_program({"python3", TESSEL_TEST_DATA "/http/peer.py", "--log", nettest::tempPath("peerlog")}, true) {
        std::string line;
        for (int i = 0; i < 8; ++i) {
            std::string c = m_program.receive(1, 10000);
            if (c.empty() || c == "\n")
                break;
            line += c;
        }
        m_port = std::atoi(line.c_str());
    }
    int port() const { return m_port; }

private:
    nettest::Program m_program;
    int m_port = 0;
};

P<IConnection> connectTo(int port) {
    P<CConnectionManager> manager = make<CConnectionManager>();
    manager->addFactory(make<win32::CTCPConnectionFactory>().get());
    P<IConnection> connection =
        manager->createConnection(make<CTCPAddress>(0x7F000001u, port).get(), 0, false);
    connection->waitUntilConnected();
    return connection;
}

} // namespace

TEST(HttpCodecLoopbackTest, AnExchangeWithPythonsServerBlockingAndStepped) {
    if (!nettest::haveProgram("python3"))
        GTEST_SKIP() << "python3 is not installed";
    PythonPeer peer;
    ASSERT_GT(peer.port(), 0);
    for (bool blocking : {true, false}) {
        P<IConnection> connection = connectTo(peer.port());
        const std::string body = "cmd=cddb+query&hello=tessel";
        CHTTPRequest request(String("POST"), uri("/echo").get(), connection->getOutStream());
        request.setHeader(String("Host"), String(("127.0.0.1:" + std::to_string(peer.port())).c_str()));
        request.setHeader(String("Content-Type"), String("application/x-www-form-urlencoded"));
        request.setHeader(String("Content-Length"), String(std::to_string(body.size()).c_str()));
        request.setHeader(String("Connection"), String("close"));
        size_t sent = 0;
        for (int i = 0; sent < body.size() && i < 100000; ++i)
            sent += size_t(request.write(body.data() + sent, int32_t(body.size() - sent), blocking));
        for (int i = 0; !request.finish(blocking) && i < 100000; ++i) {
        }

        CHTTPResponse response(connection->getInStream());
        for (int i = 0; !response.readHeader(blocking); ++i) {
            ASSERT_LT(i, 100000);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(response.getStatusCode(), 200);
        EXPECT_TRUE(response.isSuccess());
        EXPECT_EQ(textOf(response.getHeader(String("content-type"))), "application/octet-stream");
        std::string echoed = readAll(response, blocking);
        // Python parsed our request: its line, our fields and the body come back.
        EXPECT_EQ(echoed.substr(0, 17), "POST /echo HTTP/1");
        EXPECT_NE(echoed.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
        EXPECT_EQ(echoed.substr(echoed.size() - body.size()), body);
        connection->close();
    }
}

TEST(HttpCodecLoopbackTest, AChunkedAnswerOfPythonsServer) {
    if (!nettest::haveProgram("python3"))
        GTEST_SKIP() << "python3 is not installed";
    PythonPeer peer;
    ASSERT_GT(peer.port(), 0);
    P<IConnection> connection = connectTo(peer.port());
    CHTTPRequest request(String("GET"), uri("/large?n=150000&chunked=1").get(), connection->getOutStream());
    request.setHeader(String("Host"), String("localhost"));
    request.setHeader(String("Connection"), String("close"));
    ASSERT_TRUE(request.finish(true));
    CHTTPResponse response(connection->getInStream());
    while (!response.readHeader(true)) {
    }
    EXPECT_TRUE(response.isChunked());
    std::string body = readAll(response, true);
    EXPECT_EQ(body, std::string(150000, 'x'));
    connection->close();
}
