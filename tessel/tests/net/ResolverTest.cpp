#include "NetTestSupport.h"

#include "../core/CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/net/CIPAddress.h"
#include "tessel/net/CNetNameResolverManager.h"
#include "tessel/net/CTCPAddress.h"
#include "tessel/net/CTCPUDPNameResolver.h"
#include "tessel/net/services.h"
#include "tessel/net/win32/CDNSNameResolver.h"
#include "tessel/net/win32/CDnsQueryResolver.h"
#include "tessel/net/win32/CMXNameResolver.h"
#include "tessel/net/win32/CSocketError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <netdb.h>

using namespace tessel;
using namespace tessel::net;
using namespace tessel::net::win32;

namespace {

constexpr uint32_t LOOPBACK = 0x7F000001u;

P<IURI> uri(const char16_t* text) {
    return make<CURI>(String(text));
}

std::string text(INetAddress* address) {
    return address ? textOf(address->toString()) : std::string("null");
}

template <class F> std::string errorOf(F&& call) {
    try {
        call();
    } catch (const CException& error) {
        return error.what();
    }
    return "no error";
}

class ResolverTest : public ::testing::Test {
protected:
    void SetUp() override { net::registerServices(); }
    INetNameResolverManager* manager() { return getNetNameResolverManager(); }
};

TEST_F(ResolverTest, TcpURIsResolveTheirHostAndKeepTheirPort) {
    P<CTCPUDPNameResolver> resolver = make<CTCPUDPNameResolver>();
    EXPECT_EQ(text(resolver->resolve(*uri(u"tcp://localhost:8080"))), "127.0.0.1:8080");
    EXPECT_EQ(text(resolver->resolve(*uri(u"tcp://localhost"))), "127.0.0.1");
    P<INetAddress> portless = resolver->tryResolve(*uri(u"tcp://localhost"));
    ASSERT_NE(dynamic_cast<ITCPAddress*>(portless.get()), nullptr);
    EXPECT_EQ(dynamic_cast<ITCPAddress*>(portless.get())->getPort(), -1);
    EXPECT_EQ(text(resolver->resolve(*uri(u"tcp://127.0.0.1:1"))), "127.0.0.1:1");
    // The manager hands it on.
    EXPECT_EQ(text(manager()->resolve(*uri(u"tcp://localhost:8080"))), "127.0.0.1:8080");

    P<INetNameResolution> resolution = resolver->resolveAsync(*uri(u"tcp://localhost:8080"));
    resolution->wait();
    EXPECT_TRUE(resolution->isFinished());
    EXPECT_EQ(textOf(resolution->getURI()->toString()), "tcp://localhost:8080");
    P<INetAddress> address = resolution->getAddress();
    EXPECT_EQ(text(address), "127.0.0.1:8080");
    // The address is made once and kept.
    EXPECT_EQ(resolution->getAddress(), address);
}

TEST_F(ResolverTest, UdpURIsResolveToNullAtOnceAndThroughTheResolution) {
    P<CTCPUDPNameResolver> resolver = make<CTCPUDPNameResolver>();
    EXPECT_EQ(resolver->resolve(*uri(u"udp://localhost:53")), nullptr);
    EXPECT_EQ(resolver->tryResolve(*uri(u"udp://localhost:53")), nullptr);
    P<INetNameResolution> resolution = resolver->tryResolveAsync(*uri(u"udp://localhost:53"));
    ASSERT_NE(resolution, nullptr);
    resolution->wait();
    EXPECT_TRUE(resolution->isFinished());
    EXPECT_EQ(resolution->getAddress(), nullptr);
}

TEST_F(ResolverTest, EachResolverRefusesOtherSchemesInItsOwnWay) {
    P<IURI> http = uri(u"http://localhost/");
    P<CTCPUDPNameResolver> tcp = make<CTCPUDPNameResolver>();
    EXPECT_EQ(tcp->tryResolve(*http), nullptr);
    EXPECT_EQ(tcp->tryResolveAsync(*http), nullptr);
    EXPECT_THROW(tcp->resolve(*http), CURITypeNotSupportedError);
    EXPECT_THROW(tcp->resolveAsync(*http), CURITypeNotSupportedError);

    P<CDNSNameResolver> dns = make<CDNSNameResolver>();
    const char* unsupported =
        "The network name could not be resolved to an address because the naming scheme is not supported.";
    for (const char16_t* text : {u"dns://localhost", u"dns:", u"http://localhost/"}) {
        EXPECT_EQ(dns->tryResolve(*uri(text)), nullptr) << textOf(String(text));
        EXPECT_EQ(dns->tryResolveAsync(*uri(text)), nullptr);
        EXPECT_EQ(errorOf([&] { dns->resolve(*uri(text)); }), unsupported);
        EXPECT_EQ(errorOf([&] { dns->resolveAsync(*uri(text)); }), unsupported);
    }

    P<CMXNameResolver> mx = make<CMXNameResolver>();
    for (const char16_t* text : {u"dns-a:localhost", u"dns:localhost", u"DNS-MX:localhost"}) {
        EXPECT_EQ(mx->tryResolve(*uri(text)), nullptr);
        EXPECT_EQ(mx->tryResolveAsync(*uri(text)), nullptr);
        EXPECT_EQ(errorOf([&] { mx->resolve(*uri(text)); }), "invalid uri for CDnsQueryResolver");
        EXPECT_EQ(errorOf([&] { mx->resolveAsync(*uri(text)); }), "invalid uri for CDnsQueryResolver");
    }
}

TEST_F(ResolverTest, DnsNamesAreTheURIsPath) {
    EXPECT_EQ(text(manager()->resolve(*uri(u"dns:localhost"))), "127.0.0.1");
    P<CDNSNameResolver> dns = make<CDNSNameResolver>();
    EXPECT_EQ(text(dns->resolve(*uri(u"dns:localhost"))), "127.0.0.1");
    EXPECT_EQ(text(dns->resolve(*uri(u"dns:127.0.0.1"))), "127.0.0.1");
    EXPECT_EQ(errorOf([&] { manager()->resolve(*uri(u"dns://localhost")); }),
              "Error resolving the network name dns://localhost");
    EXPECT_EQ(errorOf([&] { manager()->resolve(*uri(u"http://localhost/")); }),
              "Error resolving the network name http://localhost/");
    EXPECT_EQ(errorOf([&] { manager()->resolveAsync(*uri(u"http://localhost/")); }),
              "Error resolving the network name http://localhost/");
    EXPECT_EQ(manager()->tryResolve(*uri(u"http://localhost/")), nullptr);
    // Nobody in the manager serves "dns-a".
    EXPECT_EQ(manager()->tryResolve(*uri(u"dns-a:localhost")), nullptr);
    EXPECT_EQ(manager()->tryResolveAsync(*uri(u"dns-a:localhost")), nullptr);
    try {
        manager()->resolve(*uri(u"dns-a:localhost"));
        FAIL() << "no error";
    } catch (const CURIError& error) {
        EXPECT_STREQ(error.what(), "Error resolving the network name dns-a:localhost");
        ASSERT_NE(error.getURI(), nullptr);
        EXPECT_EQ(textOf(error.getURI()->toString()), "dns-a:localhost");
    }
}

TEST_F(ResolverTest, AFailedDnsLookupIsASocketErrorWithTheResolversCode) {
    P<CDNSNameResolver> dns = make<CDNSNameResolver>();
    // A name with a zero byte would be cut short by the system: it never gets there.
    P<IURI> bad = uri(u"dns:localhost%00.example");
    try {
        dns->resolve(*bad);
        FAIL() << "no error";
    } catch (const CSocketError& error) {
        EXPECT_EQ(error.getCode(), EAI_NONAME);
        EXPECT_STREQ(error.what(), "Network socket error (code=-2).");
    }
    EXPECT_EQ(dns->tryResolve(*bad), nullptr);
    P<INetNameResolution> resolution = dns->resolveAsync(*bad);
    resolution->wait();
    EXPECT_TRUE(resolution->isFinished());
    EXPECT_EQ(resolution->getAddress(), nullptr);
}

TEST_F(ResolverTest, AsynchronousDnsResolutionsMayBeDroppedOrCancelledAtAnyTime) {
    P<CDNSNameResolver> dns = make<CDNSNameResolver>();
    // Dropped at once: the lookup thread keeps the resolution until it is done.
    for (int i = 0; i < 20; ++i)
        dns->resolveAsync(*uri(u"dns:localhost"));
    P<INetNameResolution> cancelled = dns->resolveAsync(*uri(u"dns:localhost"));
    cancelled->cancel();
    EXPECT_TRUE(cancelled->isFinished());
    cancelled->wait();
    P<INetNameResolution> finished = dns->resolveAsync(*uri(u"dns:localhost"));
    finished->wait();
    EXPECT_EQ(text(finished->getAddress()), "127.0.0.1");
    // Cancelling a finished resolution changes nothing.
    finished->cancel();
    EXPECT_EQ(text(finished->getAddress()), "127.0.0.1");
    // Let the dropped lookups end before the test does.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

// Mail exchangers of the tests' own domains, served by dnsmasq.
class MXResolverTest : public ResolverTest {
protected:
    void SetUp() override {
        ResolverTest::SetUp();
        if (!nettest::haveProgram("dnsmasq"))
            GTEST_SKIP() << "dnsmasq is not installed";
        m_server = std::make_unique<nettest::DnsServer>(std::vector<std::string>{
            "--local=/test/",
            // The exchanger's name is an alias: its A query answers the CNAME first.
            "--mx-host=example.test,mail.example.test,10",
            "--cname=mail.example.test,real.example.test",
            "--host-record=real.example.test,10.1.2.3",
            // The domain is an alias: the MX query answers the CNAME first.
            "--mx-host=direct.test,mx.direct.test,5",
            "--host-record=mx.direct.test,10.9.8.7",
            "--cname=alias.test,direct.test",
            // An exchanger without an address.
            "--mx-host=noaddress.test,nowhere.noaddress.test,5",
        });
        ASSERT_NE(m_server->port(), 0) << "dnsmasq did not start";
    }

    P<CDnsQueryResolver> resolver(const char16_t* scheme = u"dns-mx", uint16_t type = CDnsQueryResolver::TYPE_MX) {
        P<CDnsQueryResolver> resolver = make<CDnsQueryResolver>(String(scheme), type);
        resolver->setNameServer(make<CTCPAddress>(LOOPBACK, m_server->port()).get());
        return resolver;
    }

    // The addresses dig finds for the name's first exchanger.
    std::string digFirstExchangerAddress(const std::string& domain) {
        const std::string port = std::to_string(m_server->port());
        std::string exchanger = nettest::outputOf({"dig", "@127.0.0.1", "-p", port, "+short", "MX", domain});
        exchanger = exchanger.substr(0, exchanger.find('\n'));
        exchanger = exchanger.substr(exchanger.find(' ') + 1);
        std::string answer = nettest::outputOf({"dig", "@127.0.0.1", "-p", port, "+short", "A", exchanger});
        // Aliases come first in dig's short answer; the address is the last line.
        while (!answer.empty() && answer.back() == '\n')
            answer.pop_back();
        return answer.substr(answer.rfind('\n') == std::string::npos ? 0 : answer.rfind('\n') + 1);
    }

    std::unique_ptr<nettest::DnsServer> m_server;
};

TEST_F(MXResolverTest, TheFirstExchangersAddressIsFoundPastAliases) {
    P<CDnsQueryResolver> mx = resolver();
    EXPECT_EQ(text(mx->resolve(*uri(u"dns-mx:example.test"))), "10.1.2.3");
    EXPECT_EQ(text(mx->resolve(*uri(u"dns-mx:alias.test"))), "10.9.8.7");
    EXPECT_EQ(text(mx->tryResolve(*uri(u"dns-mx:direct.test"))), "10.9.8.7");
    if (nettest::haveProgram("dig")) {
        EXPECT_EQ(digFirstExchangerAddress("example.test"), "10.1.2.3");
        EXPECT_EQ(digFirstExchangerAddress("direct.test"), "10.9.8.7");
    }

    P<INetNameResolution> resolution = mx->resolveAsync(*uri(u"dns-mx:example.test"));
    resolution->wait();
    EXPECT_TRUE(resolution->isFinished());
    EXPECT_EQ(text(resolution->getAddress()), "10.1.2.3");
    EXPECT_EQ(textOf(resolution->getURI()->toString()), "dns-mx:example.test");

    // An A query resolver of its own gives the exchanger's address directly.
    P<CDnsQueryResolver> a = resolver(u"dns-a", CDnsQueryResolver::TYPE_A);
    EXPECT_EQ(text(a->resolve(*uri(u"dns-a:mail.example.test"))), "10.1.2.3");
}

TEST_F(MXResolverTest, UnknownDomainsFailWhenTheAddressIsAsked) {
    P<CDnsQueryResolver> mx = resolver();
    const char* expected = "Could not resolve uri \"dns-mx:unknown.test\" in CDnsQueryResolver";
    P<INetNameResolution> resolution = mx->resolveAsync(*uri(u"dns-mx:unknown.test"));
    resolution->wait();
    EXPECT_EQ(errorOf([&] { resolution->getAddress(); }), expected);
    // The stored error stays.
    EXPECT_THROW(resolution->getAddress(), CURIError);
    EXPECT_EQ(errorOf([&] { mx->resolve(*uri(u"dns-mx:unknown.test")); }), expected);
    EXPECT_EQ(mx->tryResolve(*uri(u"dns-mx:unknown.test")), nullptr);
    // An exchanger without an address fails in its own A query.
    EXPECT_EQ(errorOf([&] { mx->resolve(*uri(u"dns-mx:noaddress.test")); }),
              "Could not resolve uri \"dns-a:nowhere.noaddress.test\" in CDnsQueryResolver");
    // Record types other than A and MX are not asked for.
    P<CDnsQueryResolver> txt = resolver(u"dns-txt", 16);
    EXPECT_EQ(errorOf([&] { txt->resolve(*uri(u"dns-txt:example.test")); }),
              "type is not implemented for CDnsQueryResolver");
}

TEST_F(ResolverTest, TheAddressOfAQueryThatRunsIsNotThereYet) {
    // A server of the test's own that answers only when the test lets it.
    const int server = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    P<CMXNameResolver> mx = make<CMXNameResolver>();
    mx->setNameServer(make<CTCPAddress>(LOOPBACK, ntohs(address.sin_port)).get());

    P<INetNameResolution> resolution = mx->resolveAsync(*uri(u"dns-mx:example.test"));
    EXPECT_FALSE(resolution->isFinished());
    EXPECT_EQ(errorOf([&] { resolution->getAddress(); }),
              "CDnsQueryResolver::CResolution has not finished its name resolution yet");

    // A resolution dropped while its query runs lives on until the query has ended.
    mx->resolveAsync(*uri(u"dns-mx:dropped.test"));

    // Both queries are answered: no such domain.
    for (int i = 0; i < 2; ++i) {
        unsigned char query[512];
        sockaddr_in client{};
        socklen_t clientLength = sizeof client;
        const ssize_t size =
            recvfrom(server, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&client), &clientLength);
        ASSERT_GT(size, 12);
        query[2] |= 0x80;
        query[3] = (query[3] & 0xF0) | 3;
        sendto(server, query, size_t(size), 0, reinterpret_cast<sockaddr*>(&client), clientLength);
    }
    resolution->cancel();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(resolution->isFinished());
    EXPECT_THROW(resolution->getAddress(), CURIError);
    close(server);
}

} // namespace

namespace {

TEST(DnsLookupNameTest, NamesOutsideASCIIGetTheirIDNAFormFromUTF8) {
    struct Case {
        std::string name;
        int code;
        std::string lookup;
    };
    const Case cases[] = {
        {"localhost", 0, "localhost"},
        {"Example.ORG", 0, "Example.ORG"},
        {"b\xC3\xBC"
         "cher.example",
         0, "xn--bcher-kva.example"},
        {"\xE4\xBE\x8B\xE5\xAD\x90.test", 0, "xn--fsqu00a.test"},
        {"", EAI_NONAME, ""},
        {std::string("localhost\0.example", 18), EAI_NONAME, ""},
        {"b\xFC"
         "cher.example",
         EAI_IDN_ENCODE, ""},
    };
    for (const Case& c : cases) {
        std::string lookup;
        EXPECT_EQ(CDNSNameResolver::toLookupName(c.name, lookup), c.code) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(lookup, c.lookup);
        }
    }
}

} // namespace

namespace {

// A name server of the test's own that answers every query with the records a function
// makes for the query's type: each record is (type, data), and its name points at the
// question's.
class CraftedDnsServer {
public:
    using Record = std::pair<uint16_t, std::string>;
    struct Answer {
        std::vector<Record> records;
        // Answer records the header claims beyond those sent.
        int extraCount = 0;
        // Bytes the last record's length claims beyond its data.
        int extraLength = 0;
    };

    explicit CraftedDnsServer(std::function<Answer(uint16_t type)> answer) : m_answer(std::move(answer)) {
        m_socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(LOOPBACK);
        socklen_t length = sizeof address;
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~CraftedDnsServer() {
        m_stop = true;
        m_thread.join();
        close(m_socket);
    }
    int port() const { return m_port; }

private:
    void serve() {
        while (!m_stop) {
            pollfd entry{m_socket, POLLIN, 0};
            if (poll(&entry, 1, 50) <= 0)
                continue;
            unsigned char query[512];
            sockaddr_in client{};
            socklen_t clientLength = sizeof client;
            const ssize_t size =
                recvfrom(m_socket, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&client), &clientLength);
            if (size < 17)
                continue;
            const uint16_t type = uint16_t(query[size - 4] << 8 | query[size - 3]);
            const Answer answer = m_answer(type);
            std::string reply(reinterpret_cast<const char*>(query), size_t(size));
            reply[2] = char(0x81);
            reply[3] = char(0x80);
            const int count = int(answer.records.size()) + answer.extraCount;
            reply[6] = char(count >> 8);
            reply[7] = char(count);
            for (const Record& record : answer.records) {
                const bool last = &record == &answer.records.back();
                const uint16_t length = uint16_t(record.second.size() + (last ? answer.extraLength : 0));
                const char fixed[] = {char(0xC0), 12, char(record.first >> 8), char(record.first), 0, 1, 0, 0,
                                      0,          60, char(length >> 8),       char(length)};
                reply.append(fixed, sizeof fixed);
                reply += record.second;
            }
            sendto(m_socket, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&client), clientLength);
        }
    }

    std::function<Answer(uint16_t)> m_answer;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::string mxData(const std::string& name) {
    std::string data("\0\x0a", 2);
    size_t start = 0;
    while (start < name.size()) {
        const size_t dot = std::min(name.find('.', start), name.size());
        data += char(dot - start);
        data += name.substr(start, dot - start);
        start = dot + 1;
    }
    return data + std::string(1, '\0');
}

std::string resolveWith(const CraftedDnsServer& server, const char16_t* scheme, uint16_t type, const char16_t* text) {
    P<CDnsQueryResolver> resolver = make<CDnsQueryResolver>(String(scheme), type);
    resolver->setNameServer(make<CTCPAddress>(LOOPBACK, server.port()).get());
    try {
        P<INetAddress> address = resolver->resolve(*uri(text));
        return address ? textOf(address->toString()) : "null";
    } catch (const CException& error) {
        return error.what();
    }
}

TEST(DnsAnswerTest, OnlyRecordsOfTheAskedTypeCountAndDamagedAnswersFail) {
    using Answer = CraftedDnsServer::Answer;
    const std::string a1{"\x0a\x01\x02\x03", 4};
    {
        // Records of other types, and an address of the wrong length, come first.
        CraftedDnsServer server([&](uint16_t) { return Answer{{{16, "\x03txt"}, {1, "\x0a\x01\x02"}, {1, a1}}}; });
        EXPECT_EQ(resolveWith(server, u"dns-a", 1, u"dns-a:host.test"), "10.1.2.3");
    }
    {
        // An exchanger record too short to hold a name is passed over.
        CraftedDnsServer server([&](uint16_t type) {
            if (type == 15)
                return Answer{{{15, std::string("\0\x0a", 2)}, {15, mxData("mx.host.test")}}};
            return Answer{{{1, a1}}};
        });
        EXPECT_EQ(resolveWith(server, u"dns-mx", 15, u"dns-mx:host.test"), "10.1.2.3");
    }
    {
        // No record of the asked type: no address.
        CraftedDnsServer server([&](uint16_t) { return Answer{{{16, "\x03txt"}}}; });
        EXPECT_EQ(resolveWith(server, u"dns-mx", 15, u"dns-mx:host.test"), "null");
    }
    const char* failed = "Could not resolve uri \"dns-mx:host.test\" in CDnsQueryResolver";
    {
        // The exchanger's name points at itself.
        CraftedDnsServer server([&](uint16_t) { return Answer{{{15, std::string("\0\x0a\xc0\x3e", 4)}}}; });
        EXPECT_EQ(resolveWith(server, u"dns-mx", 15, u"dns-mx:host.test"), failed);
    }
    {
        // The header promises more records than the answer holds.
        CraftedDnsServer server([&](uint16_t) { return Answer{{{15, mxData("mx.host.test")}}, 3}; });
        EXPECT_EQ(resolveWith(server, u"dns-mx", 15, u"dns-mx:host.test"), failed);
    }
    {
        // A record's length runs past the end of the answer.
        CraftedDnsServer server([&](uint16_t) { return Answer{{{15, mxData("mx.host.test")}}, 0, 40}; });
        EXPECT_EQ(resolveWith(server, u"dns-mx", 15, u"dns-mx:host.test"), failed);
    }
}

} // namespace

namespace {

// Answers every URI with its own address, or null, and counts what it is asked.
class FixedResolver : public CObject, public virtual INetNameResolver {
public:
    explicit FixedResolver(uint32_t ip) : m_ip(ip) {}
    P<INetAddress> tryResolve(const IURI&) override {
        ++asked;
        return m_ip ? make<CIPAddress>(m_ip) : nullptr;
    }
    P<INetAddress> resolve(const IURI& uri) override { return tryResolve(uri); }
    P<INetNameResolution> tryResolveAsync(const IURI&) override {
        ++asked;
        return nullptr;
    }
    P<INetNameResolution> resolveAsync(const IURI& uri) override { return tryResolveAsync(uri); }
    int asked = 0;

private:
    uint32_t m_ip;
};

TEST(ResolverManagerTest, TheLastAddedResolverIsAskedFirstAndRemovedOnesNoMore) {
    P<CNetNameResolverManager> manager = make<CNetNameResolverManager>();
    P<FixedResolver> first = make<FixedResolver>(1);
    P<FixedResolver> second = make<FixedResolver>(2);
    P<FixedResolver> none = make<FixedResolver>(0);
    manager->addResolver(first.get());
    manager->addResolver(second.get());
    manager->addResolver(none.get());
    P<IURI> name = uri(u"x:y");
    EXPECT_EQ(text(manager->resolve(*name)), "0.0.0.2");
    EXPECT_EQ(none->asked, 1);
    EXPECT_EQ(first->asked, 0);
    EXPECT_TRUE(manager->removeResolver(second.get()));
    EXPECT_FALSE(manager->removeResolver(second.get()));
    EXPECT_EQ(text(manager->tryResolve(*name)), "0.0.0.1");
    EXPECT_EQ(second->asked, 1);
    // Nobody answers asynchronously: the manager's own error.
    EXPECT_EQ(manager->tryResolveAsync(*name), nullptr);
    EXPECT_EQ(errorOf([&] { manager->resolveAsync(*name); }), "Error resolving the network name x:y");
    EXPECT_EQ(first->asked, 3);
}

} // namespace
