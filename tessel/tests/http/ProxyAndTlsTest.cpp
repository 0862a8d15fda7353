#include "HttpTestSupport.h"

#include "curlpp/CURLException.h"
#include "curlpp/http/CHTTPClient.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace curlpp;
using namespace curlpp::http;
using namespace httptest;

namespace {

const bool proxiesCleared = [] {
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
        unsetenv(name);
    return true;
}();

TEST(HTTPProxyTest, ProxySchemesAreKeptOthersBecomeHttpAndEmptyClears) {
    struct Case {
        const char* given;
        const char* kept;
    } cases[] = {
        {"http://h:3128", "http://h:3128"},       {"https://h:3128", "https://h:3128"},
        {"socks4://h:1080", "socks4://h:1080"},   {"socks4a://h:1080", "socks4a://h:1080"},
        {"socks5://h:1080", "socks5://h:1080"},   {"socks5h://h:1080", "socks5h://h:1080"},
        {"SOCKS5H://h:1080", "SOCKS5H://h:1080"}, {"ftp://h:3128", "http://h:3128"},
        {"ftp://u@h:3128/p", "http://u@h:3128/p"},
    };
    P<CHTTPClient> client = createHttpClient();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        client->setProxy(uri(c.given));
        ASSERT_NE(client->getProxy(), nullptr);
        EXPECT_EQ(utf8(client->getProxy()->toUTF8String()), c.kept);
    }
    client->setProxy(uri(""));
    EXPECT_EQ(client->getProxy(), nullptr);
    client->setProxy(uri("http://h:1"));
    client->setProxy(nullptr);
    EXPECT_EQ(client->getProxy(), nullptr);
}

// tinyproxy on a loopback port, logging every request it carries.
class TinyProxy {
public:
    explicit TinyProxy(const TempDir& dir) : m_port(freePort()), m_log(dir.file("tinyproxy.log")) {
        std::ofstream(dir.file("tinyproxy.conf")) << "Port " << m_port << "\nListen 127.0.0.1\nTimeout 60\n"
                                                  << "LogFile \"" << m_log << "\"\nLogLevel Info\nMaxClients 10\n"
                                                  << "Allow 127.0.0.1\n";
        m_process = std::make_unique<Process>(
            std::vector<std::string>{"tinyproxy", "-d", "-c", dir.file("tinyproxy.conf")}, dir.file("tinyproxy.out"));
        waitUntil([&] { return canConnect(m_port); });
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::string log() const { return readFile(m_log); }

private:
    int m_port;
    std::string m_log;
    std::unique_ptr<Process> m_process;
};

TEST(HTTPProxyTest, AnHttpProxyCarriesTheRequest) {
    if (!haveProgram("tinyproxy"))
        GTEST_SKIP() << "tinyproxy is not installed";
    TempDir dir;
    Peer peer(dir);
    TinyProxy proxy(dir);
    P<CHTTPClient> client = createHttpClient();
    client->setProxy(uri(proxy.url()));
    P<IHTTPResponse> response = client->execute(make<CHTTPGetRequest>(uri(peer.url("/status/200"))));
    EXPECT_EQ(body(response), "page 200");
    EXPECT_TRUE(waitUntil([&] { return proxy.log().find("GET " + peer.url("/status/200") + " HTTP/1.1") != std::string::npos; }))
        << proxy.log();
    // Cleared, the client goes straight to the server again.
    client->setProxy(uri(""));
    EXPECT_EQ(body(client->execute(make<CHTTPGetRequest>(uri(peer.url("/status/201"))))), "page 201");
    EXPECT_EQ(proxy.log().find("/status/201"), std::string::npos);
}

TEST(HTTPProxyTest, ASocksProxyCarriesTheRequest) {
    if (!haveProgram("microsocks"))
        GTEST_SKIP() << "microsocks is not installed";
    TempDir dir;
    Peer peer(dir);
    int port = freePort();
    Process socks({"microsocks", "-i", "127.0.0.1", "-p", std::to_string(port)}, dir.file("socks.out"));
    ASSERT_TRUE(waitUntil([&] { return canConnect(port); }));
    for (const char* scheme : {"socks5", "socks5h"}) {
        SCOPED_TRACE(scheme);
        P<CHTTPClient> client = createHttpClient();
        client->setProxy(uri(std::string(scheme) + "://127.0.0.1:" + std::to_string(port)));
        EXPECT_EQ(body(client->execute(make<CHTTPGetRequest>(uri(peer.url("/status/200"))))), "page 200");
    }
    std::string expected = "connected to 127.0.0.1:" + std::to_string(peer.port());
    EXPECT_TRUE(waitUntil([&] { return readFile(dir.file("socks.out")).find(expected) != std::string::npos; }))
        << readFile(dir.file("socks.out"));
}

class HTTPSTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveProgram("openssl"))
            GTEST_SKIP() << "openssl is not installed";
        runProgram(dir, {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir.file("key.pem"),
                         "-out", dir.file("cert.pem"), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                         "subjectAltName=IP:127.0.0.1"});
        tls = std::make_unique<Peer>(dir, "tls", dir.file("cert.pem"), dir.file("key.pem"));
        plain = std::make_unique<Peer>(dir, "plain");
    }

    P<IHTTPRequest> trusted(const std::string& url) { return make<TrustingGetRequest>(uri(url), dir.file("cert.pem")); }

    TempDir dir;
    std::unique_ptr<Peer> tls;
    std::unique_ptr<Peer> plain;
    P<CHTTPClient> client = createHttpClient();
};

TEST_F(HTTPSTest, ATrustedServerAnswersAndAnUnknownOneIsRefused) {
    P<IHTTPResponse> response = client->execute(trusted(tls->url("/status/200")));
    EXPECT_EQ(body(response), "page 200");
    try {
        client->execute(make<CHTTPGetRequest>(uri(tls->url("/status/200"))));
        FAIL() << "no exception";
    } catch (const CURLException& e) {
        EXPECT_EQ(e.getCode(), CURLE_PEER_FAILED_VERIFICATION);
    }
}

TEST_F(HTTPSTest, RedirectsStayOnTls) {
    EXPECT_EQ(body(client->execute(trusted(tls->url("/redirect/301?to=" + tls->url("/status/201"))))), "page 201");
    for (int code : {301, 302}) {
        try {
            client->execute(trusted(tls->url("/redirect/" + std::to_string(code) + "?to=" + plain->url("/status/200"))));
            FAIL() << "no exception";
        } catch (const CURLException& e) {
            EXPECT_EQ(e.getCode(), CURLE_UNSUPPORTED_PROTOCOL);
        }
    }
    EXPECT_EQ(plain->requestCount(), 0);
    // From plain HTTP on, TLS targets are fine.
    EXPECT_EQ(body(client->execute(trusted(plain->url("/redirect/302?to=" + tls->url("/status/202"))))), "page 202");
}

TEST_F(HTTPSTest, AnHttpProxyTunnelsTls) {
    if (!haveProgram("tinyproxy"))
        GTEST_SKIP() << "tinyproxy is not installed";
    TinyProxy proxy(dir);
    client->setProxy(uri(proxy.url()));
    EXPECT_EQ(body(client->execute(trusted(tls->url("/status/200")))), "page 200");
    EXPECT_TRUE(waitUntil([&] {
        return proxy.log().find("CONNECT 127.0.0.1:" + std::to_string(tls->port())) != std::string::npos;
    })) << proxy.log();
}

} // namespace
