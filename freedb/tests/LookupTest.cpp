#include "FreeDBTestSupport.h"

#include "freedb/CFreeDBInfoRetriever.h"

#include "tessel/net/services.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace freedb;
using freedbtest::Answer;
using freedbtest::CddbPeer;
using freedbtest::text;
using freedbtest::utf8;
using tessel::P;

namespace {

const char* const kQueryBody = "cmd=cddb+query+0701e002+2+150+22650+480&hello=anon+anon+tavistrel+1.0&proto=6";
const char* const kRecord = "210 rock 0701e002 CD database entry follows (until terminating `.')\r\n"
                            "DTITLE=The Band / Greatest Hits\r\nDYEAR=2001\r\nDGENRE=Pop\r\n"
                            "TTITLE0=Opening\r\nTTITLE1=Guest Singer / Duet\r\n.\r\n";

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!nettest::haveProgram("python3"))
            GTEST_SKIP() << "python3 is not installed";
        tessel::net::registerServices();
        unsetenv("http_proxy");
        unsetenv("HTTP_PROXY");
        CFreeDBCommand::setTimeouts(std::chrono::seconds(10), std::chrono::seconds(10));
        m_disc = tessel::make<CFreeDBDiscInfo>();
        m_disc->addTrack(0, 150, 22500);
        m_disc->addTrack(22500, 0, 13500);
        m_disc->computeDiscId();
    }
    void TearDown() override {
        CFreeDBCommand::setTimeouts(std::chrono::seconds(30), std::chrono::seconds(30));
        unsetenv("http_proxy");
    }
    P<CFreeDBInfoRetriever> lookup(CddbPeer& peer, IFreeDBHandler* handler = nullptr) {
        P<CFreeDBInfoRetriever> retriever =
            tessel::make<CFreeDBInfoRetriever>(*m_disc, text("tavistrel"), text("1.0"), handler);
        retriever->setServer(peer.uri().get());
        return retriever;
    }
    P<CFreeDBDiscInfo> m_disc;
};

std::string readBody(const char* category, const char* id) {
    return std::string("cmd=cddb+read+") + category + "+" + id + "&hello=anon+anon+tavistrel+1.0&proto=6";
}

} // namespace

TEST_F(LookupTest, OneExactMatchIsQueriedAndRead) {
    CddbPeer peer({{200, "200 rock 0701e002 The Band / Greatest Hits\r\n"}, {200, kRecord, "chunked"}});
    ASSERT_GT(peer.port(), 0);
    P<CFreeDBInfoRetriever> retriever = lookup(peer);
    EXPECT_EQ(retriever->getState(), 0);
    ASSERT_TRUE(freedbtest::runLookup(*retriever));
    EXPECT_EQ(retriever->getState(), 5);
    EXPECT_FALSE(retriever->hasError()) << utf8(retriever->getErrorText());
    P<CAudioCDInfo> result = retriever->getResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(utf8(result->artist), "The Band");
    EXPECT_EQ(utf8(result->title), "Greatest Hits");
    EXPECT_EQ(utf8(result->year), "2001");
    ASSERT_EQ(result->getTrackCount(), 2);
    EXPECT_EQ(utf8(result->getTrack(1)->artist), "Guest Singer");
    EXPECT_EQ(utf8(result->getTrack(1)->title), "Duet");

    // The bytes the server saw: the request line, the fields in this order, the bodies.
    const std::vector<std::string> requests = peer.requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string host = "127.0.0.1:" + std::to_string(peer.port());
    EXPECT_EQ(requests[0], "POST /~cddb/cddb.cgi HTTP/1.1\r\nHost: " + host +
                               "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                               std::to_string(strlen(kQueryBody)) + "\r\nConnection: close\r\n\r\n" + kQueryBody);
    EXPECT_EQ(CddbPeer::bodyOf(requests[1]), readBody("rock", "0701e002"));
    // A finished lookup does nothing more.
    EXPECT_TRUE(retriever->step());
    EXPECT_EQ(peer.requests().size(), 2u);
}

TEST_F(LookupTest, AProxyGetsTheAbsoluteTarget) {
    CddbPeer peer({{202, "202 No match\r\n"}});
    ASSERT_GT(peer.port(), 0);
    const std::string proxy = "http://127.0.0.1:" + std::to_string(peer.port());
    setenv("http_proxy", proxy.c_str(), 1);
    P<CFreeDBInfoRetriever> retriever =
        tessel::make<CFreeDBInfoRetriever>(*m_disc, text("tavistrel"), text("1.0"), nullptr);
    retriever->setServer(tessel::make<tessel::CURI>(text("http://cddb.example.invalid:8880")).get());
    ASSERT_TRUE(freedbtest::runLookup(*retriever));
    EXPECT_FALSE(retriever->hasError()) << utf8(retriever->getErrorText());
    const std::vector<std::string> requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n\r\n") + 4),
              "POST http://cddb.example.invalid:8880/~cddb/cddb.cgi HTTP/1.1\r\nHost: 127.0.0.1:" +
                  std::to_string(peer.port()) +
                  "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                  std::to_string(strlen(kQueryBody)) + "\r\nConnection: close\r\n\r\n");
}

TEST_F(LookupTest, NoMatchEndsWithoutResultOrError) {
    CddbPeer peer({{200, "202 No match for disc ID 0701e002.\r\n"}});
    P<CFreeDBInfoRetriever> retriever = lookup(peer);
    ASSERT_TRUE(freedbtest::runLookup(*retriever));
    EXPECT_EQ(retriever->getState(), 5);
    EXPECT_FALSE(retriever->getResult());
    EXPECT_FALSE(retriever->hasError());
    EXPECT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(retriever->getReadAttempts(), 0);
}

TEST_F(LookupTest, WhichMatchIsRead) {
    struct Case {
        const char* name;
        std::string reply;
        bool handler;
        bool read;
    };
    const std::vector<Case> cases = {
        {"alike without handler",
         "210 exact\r\nrock 0701e002 The Band / Greatest Hits\r\nmisc 0701e002 The Band / Greatest Hits (Remastered)\r\n.\r\n",
         false, true},
        {"unlike with handler",
         "210 exact\r\nrock 0701e002 The Band / Live\r\nmisc 0701e002 The Band / Live at the Royal Albert Hall\r\n.\r\n",
         true, true},
        {"unlike without handler",
         "210 exact\r\nrock 0701e002 The Band / Live\r\nmisc 0701e002 The Band / Live at the Royal Albert Hall\r\n.\r\n",
         false, false},
        {"inexact without handler", "211 close\r\nrock 0701e002 The Band / Live\r\n.\r\n", false, false},
        {"inexact with handler", "211 close\r\nrock 0701e002 The Band / Live\r\n.\r\n", true, true},
        {"empty exact list with handler", "210 exact\r\n.\r\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CddbPeer peer({{200, c.reply}, {200, kRecord}});
        P<freedbtest::RecordingHandler> handler = tessel::make<freedbtest::RecordingHandler>();
        P<CFreeDBInfoRetriever> retriever = lookup(peer, c.handler ? handler.get() : nullptr);
        ASSERT_TRUE(freedbtest::runLookup(*retriever));
        EXPECT_EQ(retriever->getState(), 5);
        EXPECT_FALSE(retriever->hasError()) << utf8(retriever->getErrorText());
        EXPECT_EQ(bool(retriever->getResult()), c.read);
        const std::vector<std::string> requests = peer.requests();
        ASSERT_EQ(requests.size(), c.read ? 2u : 1u);
        if (c.read) {
            EXPECT_EQ(CddbPeer::bodyOf(requests[1]), readBody("rock", "0701e002"));
        }
        EXPECT_TRUE(handler->errors.empty());
    }
}

TEST_F(LookupTest, TitlesAlike) {
    EXPECT_TRUE(CFreeDBInfoRetriever::areTitlesAlike(text("A / Greatest Hits"), text("B / Greatest Hits (Remastered)")));
    EXPECT_FALSE(CFreeDBInfoRetriever::areTitlesAlike(text("A / Live"), text("A / Live at the Royal Albert Hall")));
    EXPECT_TRUE(CFreeDBInfoRetriever::areTitlesAlike(text("\xc3\x9c" "BER"), text("X / \xc3\xbc" "ber!")));
    EXPECT_FALSE(CFreeDBInfoRetriever::areTitlesAlike(text("A / ..."), text("B / !!!")));
    EXPECT_FALSE(CFreeDBInfoRetriever::areTitlesAlike(text("Blue"), text("Red")));
    EXPECT_EQ(CFreeDBInfoRetriever::normalizeTitle(text("Live at the Royal Albert Hall")).size(), 24u);
    EXPECT_EQ(CFreeDBInfoRetriever::normalizeTitle(text("Greatest Hits (Remastered)")).size(), 22u);
}

TEST_F(LookupTest, FailuresEndTheLookupWithTheirTexts) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        std::string error;
        size_t requests;
        bool handlerHears;
    };
    const std::vector<Case> cases = {
        {"not found", {{404, "gone", "plain", "Not Found"}},
         "The freedb server has answered with an HTTP error response (404 Not Found).", 1, true},
        {"read refused",
         {{200, "200 rock 0701e002 A / B\r\n"}, {200, "401 rock 0701e002 No such CD entry in database.\r\n"}},
         "The server returned an error message (code 401).", 2, false},
        {"bad category", {{200, "200 rock&x=1 0701e002 A / B\r\n"}}, "The server returned an invalid reply.", 1,
         false},
        {"short disc id", {{200, "211 close\r\nrock 701e002 A / B\r\n.\r\n"}}, "The server returned an invalid reply.",
         1, false},
        {"endless body", {{200, "", "endless"}}, "The server returned an invalid reply.", 1, false},
        {"empty body", {{200, ""}}, "The server returned an empty message", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CddbPeer peer(c.answers);
        P<freedbtest::RecordingHandler> handler = tessel::make<freedbtest::RecordingHandler>();
        P<CFreeDBInfoRetriever> retriever = lookup(peer, handler.get());
        ASSERT_TRUE(freedbtest::runLookup(*retriever));
        EXPECT_TRUE(retriever->hasError());
        EXPECT_FALSE(retriever->getResult());
        EXPECT_EQ(utf8(retriever->getErrorText()), c.error);
        EXPECT_EQ(peer.requests().size(), c.requests);
        if (c.handlerHears) {
            ASSERT_EQ(handler->contexts.size(), 1u);
            EXPECT_EQ(handler->contexts[0], "CFreeDBCommand: work");
            EXPECT_EQ(handler->errors[0], c.error);
        } else {
            EXPECT_TRUE(handler->contexts.empty());
        }
    }
}

TEST_F(LookupTest, ASilentServerTimesOut) {
    CFreeDBCommand::setTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(300));
    CddbPeer peer({{200, "", "silent"}});
    P<CFreeDBInfoRetriever> retriever = lookup(peer);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(freedbtest::runLookup(*retriever, std::chrono::seconds(10)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(retriever->hasError());
    EXPECT_EQ(utf8(retriever->getErrorText()), "The freedb server did not answer in time.");
}

TEST_F(LookupTest, ResetDuringTheQueryEndsTheLookup) {
    CddbPeer peer({{200, "", "silent"}});
    P<CFreeDBInfoRetriever> retriever = lookup(peer);
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(retriever->step());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(retriever->getState(), 1);
    retriever->reset();
    EXPECT_EQ(retriever->getState(), 5);
    EXPECT_TRUE(retriever->step());
    EXPECT_EQ(retriever->getState(), 5);
    EXPECT_FALSE(retriever->getResult());
    EXPECT_FALSE(retriever->hasError());
}

TEST_F(LookupTest, ARefusedConnectionReachesTheHandler) {
    // A port that was free a moment ago: nobody listens there.
    int port = 0;
    {
        CddbPeer peer({{202, "202 none\r\n"}});
        port = peer.port();
    }
    ASSERT_GT(port, 0);
    P<freedbtest::RecordingHandler> handler = tessel::make<freedbtest::RecordingHandler>();
    P<CFreeDBInfoRetriever> retriever =
        tessel::make<CFreeDBInfoRetriever>(*m_disc, text("tavistrel"), text("1.0"), handler.get());
    retriever->setServer(tessel::make<tessel::CURI>(text("http://127.0.0.1:" + std::to_string(port))).get());
    ASSERT_TRUE(freedbtest::runLookup(*retriever));
    EXPECT_TRUE(retriever->hasError());
    EXPECT_FALSE(utf8(retriever->getErrorText()).empty());
    ASSERT_EQ(handler->contexts.size(), 1u);
    EXPECT_EQ(handler->contexts[0], "CFreeDBCommand: work");
}

TEST_F(LookupTest, AFailedQueryMovesOnToTheNextServer) {
    CddbPeer broken({{500, "down", "plain", "Internal Server Error"}});
    CddbPeer good({{200, "200 rock 0701e002 The Band / Greatest Hits\r\n"}, {200, kRecord}});
    P<CFreeDBInfoRetriever> retriever = lookup(broken);
    retriever->addServer(good.uri().get());
    ASSERT_TRUE(freedbtest::runLookup(*retriever));
    EXPECT_FALSE(retriever->hasError()) << utf8(retriever->getErrorText());
    ASSERT_TRUE(retriever->getResult());
    EXPECT_EQ(broken.requests().size(), 1u);
    // The read goes to the server that answered the query.
    EXPECT_EQ(good.requests().size(), 2u);
}

TEST(ServerUriTest, MadeOfItsComponents) {
    P<tessel::CURI> uri = makeServerUri(text("http"), text(""), text("cddb.example.org"), text("80"));
    EXPECT_EQ(utf8(uri->getHost()), "cddb.example.org");
    EXPECT_EQ(uri->getPort(), 80);
    EXPECT_EQ(utf8(uri->getPath()), "");
    P<tessel::CURI> bare = makeServerUri(text(""), text(""), text("cddb.example.org"), text("80"));
    EXPECT_EQ(utf8(bare->getHost()), "cddb.example.org");
    EXPECT_EQ(utf8(bare->getPortText()), "80");
}
