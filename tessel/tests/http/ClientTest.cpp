#include "HttpTestSupport.h"

#include "curlpp/CURLBase.h"
#include "curlpp/CURLException.h"
#include "curlpp/http/CHTTPClient.h"
#include "curlpp/http/CHTTPException.h"
#include "curlpp/http/CHTTPPostRequest.h"
#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CStringInStream.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace tessel;
using namespace curlpp;
using namespace curlpp::http;
using namespace httptest;

namespace {

// Proxies of the environment would take the loopback requests elsewhere.
const bool proxiesCleared = [] {
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
        unsetenv(name);
    return true;
}();

// A request to a URL that runs the test's own steps on the client while it is applied.
class StepsRequest : public CHTTPBaseRequest {
public:
    StepsRequest(const std::string& url, std::function<void(IHTTPClient*)> steps)
        : m_url(uri(url)), m_steps(std::move(steps)) {}
    P<IURI> getURL() override { return m_url; }
    void apply(IHTTPClient* client) override {
        CHTTPBaseRequest::apply(client);
        client->setURL(m_url);
        if (m_steps)
            m_steps(client);
    }

private:
    P<IURI> m_url;
    std::function<void(IHTTPClient*)> m_steps;
};

class RecordingListener : public CObject, public virtual IHTTPListener {
public:
    bool onRedirect(IURI* target) override {
        redirects.push_back(utf8(target->toUTF8String()));
        return redirectAnswer;
    }
    void onUrl(IURI* url) override { urls.push_back(utf8(url->toUTF8String())); }
    bool onProgress(bool upload, int64_t total, int64_t transferred, int64_t bytesPerSecond) override {
        ++progressCalls;
        lastUpload = upload;
        lastTotal = total;
        lastTransferred = transferred;
        EXPECT_GE(bytesPerSecond, 0);
        return progress ? progress(upload, total, transferred) : true;
    }

    std::vector<std::string> redirects;
    std::vector<std::string> urls;
    bool redirectAnswer = true;
    int progressCalls = 0;
    bool lastUpload = false;
    int64_t lastTotal = 0;
    int64_t lastTransferred = 0;
    std::function<bool(bool, int64_t, int64_t)> progress;
};

// The request as the echo page returned it, with the multipart boundary made neutral.
std::string neutral(const std::string& request) {
    std::string result = request;
    size_t start = request.find("boundary=");
    if (start != std::string::npos) {
        start += 9;
        size_t end = request.find_first_of("\r\n;", start);
        std::string boundary = request.substr(start, end - start);
        for (size_t at = result.find(boundary); at != std::string::npos; at = result.find(boundary, at))
            result.replace(at, boundary.size(), "BOUNDARY");
    }
    return result;
}

std::string curlRequest(const TempDir& dir, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"curl", "-s", "-A", "", "-H", "Accept-Encoding: gzip, deflate, identity"});
    return neutral(runProgram(dir, arguments));
}

std::string echoed(IHTTPClient* client, IHTTPRequest* request) {
    P<IHTTPResponse> response = client->execute(request);
    EXPECT_EQ(response->getHeader()->getStatusCode(), 200);
    return neutral(body(response));
}

class HTTPClientTest : public ::testing::Test {
protected:
    TempDir dir;
    Peer peer{dir};
    P<CHTTPClient> client = createHttpClient();
};

TEST_F(HTTPClientTest, ErrorStatusesAreResultsWithTheirPages) {
    for (int status : {200, 404, 500}) {
        auto request = make<CHTTPGetRequest>(uri(peer.url("/status/" + std::to_string(status))));
        P<IHTTPResponse> response = client->execute(request);
        EXPECT_EQ(response->getHeader()->getStatusCode(), status);
        EXPECT_EQ(body(response), "page " + std::to_string(status));
        EXPECT_EQ(utf8(response->getBodyText()), "page " + std::to_string(status));
    }
    auto response = make<CHTTPResponse>();
    EXPECT_EQ(client->execute(make<CHTTPGetRequest>(uri(peer.url("/missing"))), response), 404);
    EXPECT_EQ(utf8(response->getHeader()->getStatusText()), "Not Found");
    EXPECT_EQ(utf8(response->getHeader()->getField("content-length")), "12");
}

TEST_F(HTTPClientTest, MethodsGoOutAsCurlSendsThem) {
    struct Case {
        int method; // -1: the request chooses none
        std::vector<std::string> curlArguments;
    } cases[] = {
        {-1, {}},
        {0, {}},
        {7, {}},
        {3, {"-X", "DELETE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        auto request = make<StepsRequest>(peer.url("/echo"), [&](IHTTPClient* client) {
            if (c.method >= 0)
                client->setMethod(c.method);
        });
        std::vector<std::string> arguments = c.curlArguments;
        arguments.push_back(peer.url("/echo"));
        EXPECT_EQ(echoed(client, request), curlRequest(dir, arguments));
    }
}

TEST_F(HTTPClientTest, PostFieldsOfOneNameGoOutBothInOrderAndUnescaped) {
    auto request = make<CHTTPPostRequest>(uri(peer.url("/echo")));
    request->addField("a", "1");
    request->addField("b", "x y");
    request->addField("a", "2");
    std::string sent = echoed(client, request);
    EXPECT_NE(sent.find("\r\n\r\na=1&b=x y&a=2"), std::string::npos) << sent;
    EXPECT_EQ(sent, curlRequest(dir, {"-d", "a=1", "-d", "b=x y", "-d", "a=2", peer.url("/echo")}));
}

TEST_F(HTTPClientTest, APostWithoutFieldsStaysAGet) {
    auto request = make<CHTTPPostRequest>(uri(peer.url("/echo")));
    EXPECT_EQ(echoed(client, request).rfind("GET /echo HTTP/1.1\r\n", 0), 0u);
}

TEST_F(HTTPClientTest, MultipartFieldsAndFilesAreFramedAsCurlFramesThem) {
    std::ofstream(dir.file("notes.txt")) << "line one\nline two\n";
    auto file = make<CStringInStream>("line one\nline two\n");
    auto request = make<StepsRequest>(peer.url("/echo"), [&](IHTTPClient* client) {
        client->addFormField("title", "Notes");
        client->addFormFile(file.get(), "file", "notes.txt", CMimeType("text/plain"));
    });
    EXPECT_EQ(echoed(client, request),
              curlRequest(dir, {"-F", "title=Notes", "-F", "file=@" + dir.file("notes.txt") + ";type=text/plain",
                                peer.url("/echo")}));
}

TEST_F(HTTPClientTest, MixingPostAndFormFieldsFailsBeforeAnythingIsSent) {
    auto request = make<StepsRequest>(peer.url("/echo"), [](IHTTPClient* client) {
        client->addPostField("a", "1");
        client->addFormField("b", "2");
    });
    try {
        client->execute(request);
        FAIL() << "no exception";
    } catch (const CURLException& e) {
        EXPECT_EQ(e.getCode(), 34);
        EXPECT_EQ(utf8(e.getMessage()), "It is not allowed to mix PostData and FormData");
        EXPECT_EQ(utf8(e.getName()), "curlpp.curl.exception");
    }
    EXPECT_EQ(peer.requestCount(), 0);
    // Nothing of the failed request stays behind.
    EXPECT_EQ(echoed(client, make<CHTTPGetRequest>(uri(peer.url("/echo")))),
              curlRequest(dir, {peer.url("/echo")}));
}

TEST_F(HTTPClientTest, PostFieldsWithFormFilesBothReachTheTransfer) {
    auto file = make<CStringInStream>("data");
    auto request = make<StepsRequest>(peer.url("/echo"), [&](IHTTPClient* client) {
        client->addPostField("a", "1");
        client->addFormFile(file.get(), "file", "d.bin", CMimeType());
    });
    std::string sent = echoed(client, request);
    EXPECT_NE(sent.find("multipart/form-data"), std::string::npos) << sent;
    EXPECT_NE(sent.find("filename=\"d.bin\""), std::string::npos) << sent;
}

TEST_F(HTTPClientTest, AStreamedBodyGoesOutWithItsLength) {
    std::string payload(100000, 'p');
    for (size_t i = 0; i < payload.size(); i += 7)
        payload[i] = char('a' + i % 26);
    std::ofstream(dir.file("payload.bin"), std::ios::binary) << payload;
    auto stream = make<CMemoryIOStream>();
    stream->write(payload.data(), int32_t(payload.size()));
    stream->seek(0);
    auto request = make<StepsRequest>(peer.url("/echo"), [&](IHTTPClient* client) {
        client->setMethod(1);
        client->setBodyStream(stream);
    });
    std::string sent = echoed(client, request);
    EXPECT_NE(sent.find("Content-Length: 100000\r\n"), std::string::npos);
    EXPECT_EQ(sent, curlRequest(dir, {"--data-binary", "@" + dir.file("payload.bin"), peer.url("/echo")}));
}

TEST_F(HTTPClientTest, APutSendsTheBodyStream) {
    auto stream = make<CStringInStream>("put body");
    auto request = make<StepsRequest>(peer.url("/echo"), [&](IHTTPClient* client) {
        client->setMethod(2);
        client->setBodyStream(stream);
    });
    std::string sent = echoed(client, request);
    EXPECT_EQ(sent.rfind("PUT /echo HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(sent.find("Content-Length: 8\r\n"), std::string::npos);
    EXPECT_EQ(sent.substr(sent.size() - 8), "put body");
}

TEST_F(HTTPClientTest, A302IsReportedAndOtherRedirectsAreFollowedSilently) {
    std::string target = peer.url("/status/200");
    for (int code : {301, 302, 303, 307}) {
        SCOPED_TRACE(code);
        auto listener = make<RecordingListener>();
        client->addListener(listener);
        std::string start = peer.url("/redirect/" + std::to_string(code) + "?to=" + target);
        P<IHTTPResponse> response = client->execute(make<CHTTPGetRequest>(uri(start)));
        EXPECT_EQ(response->getHeader()->getStatusCode(), 200);
        EXPECT_EQ(body(response), "page 200");
        if (code == 302) {
            EXPECT_EQ(listener->redirects, std::vector<std::string>{target});
            EXPECT_EQ(listener->urls, (std::vector<std::string>{target, target}));
        } else {
            EXPECT_TRUE(listener->redirects.empty());
            EXPECT_EQ(listener->urls, std::vector<std::string>{target});
        }
        client->removeListener(listener);
    }
}

TEST_F(HTTPClientTest, ARedirectListenerAnsweringFalseStopsTheOthersButNotTheTransfer) {
    auto first = make<RecordingListener>();
    auto second = make<RecordingListener>();
    first->redirectAnswer = false;
    client->addListener(first);
    client->addWeakListener(second);
    std::string target = peer.url("/status/201");
    EXPECT_EQ(client->execute(make<CHTTPGetRequest>(uri(peer.url("/redirect/302?to=" + target))), make<CHTTPResponse>()),
              201);
    EXPECT_EQ(first->redirects.size(), 1u);
    EXPECT_TRUE(second->redirects.empty());
    EXPECT_EQ(second->urls, (std::vector<std::string>{target, target}));
    client->removeListener(second);
}

TEST_F(HTTPClientTest, TenRedirectsAreFollowedAndTheEleventhFails) {
    EXPECT_EQ(client->execute(make<CHTTPGetRequest>(uri(peer.url("/chain/10"))), make<CHTTPResponse>()), 200);
    EXPECT_EQ(utf8(client->getEffectiveURL()->toUTF8String()), peer.url("/chain/0?code=301"));
    try {
        client->execute(make<CHTTPGetRequest>(uri(peer.url("/chain/11"))));
        FAIL() << "no exception";
    } catch (const CURLException& e) {
        EXPECT_EQ(e.getCode(), CURLE_TOO_MANY_REDIRECTS);
    }
}

TEST_F(HTTPClientTest, RedirectsToOtherSchemesAreRefused) {
    std::ofstream(dir.file("secret.txt")) << "secret";
    for (std::string target : {"file://" + dir.file("secret.txt"), std::string("ftp://127.0.0.1/x")}) {
        SCOPED_TRACE(target);
        auto response = make<CHTTPResponse>();
        try {
            client->execute(make<CHTTPGetRequest>(uri(peer.url("/redirect/301?to=" + target))), response);
            FAIL() << "no exception";
        } catch (const CURLException& e) {
            EXPECT_EQ(e.getCode(), CURLE_UNSUPPORTED_PROTOCOL);
        }
        EXPECT_EQ(body(response).find("secret"), std::string::npos);
    }
}

TEST_F(HTTPClientTest, ACancellingListenerEndsWithCode42AndLeavesNothingForTheNextRequest) {
    auto listener = make<RecordingListener>();
    listener->progress = [](bool, int64_t, int64_t) { return false; };
    client->addListener(listener);
    auto request = make<StepsRequest>(peer.url("/slow?n=20000"), [](IHTTPClient* client) {
        client->addHeader("X-First", "1");
        client->addPostField("first", "1");
    });
    try {
        client->execute(request);
        FAIL() << "no exception";
    } catch (const CURLException& e) {
        EXPECT_EQ(e.getCode(), 42);
        EXPECT_EQ(utf8(e.getName()), utf8(curlCodeText(CURLE_ABORTED_BY_CALLBACK)));
    }
    client->removeListener(listener);
    auto second = make<StepsRequest>(peer.url("/echo"), [](IHTTPClient* client) { client->addHeader("X-Second", "2"); });
    EXPECT_EQ(echoed(client, second), curlRequest(dir, {"-H", "X-Second: 2", peer.url("/echo")}));
}

TEST_F(HTTPClientTest, ProgressReachesListenersAndCallbacks) {
    auto listener = make<RecordingListener>();
    client->addWeakListener(listener);
    std::vector<int64_t> seen;
    client->addProgressCallback([&](int64_t& total, int64_t& transferred, int64_t&) {
        seen.push_back(transferred);
        EXPECT_TRUE(total == 5000 || total == 2000) << total;
        return true;
    });
    int second = 0;
    client->addProgressCallback([&](int64_t&, int64_t&, int64_t&) { return ++second > 0; });
    EXPECT_EQ(client->execute(make<CHTTPGetRequest>(uri(peer.url("/slow?n=5000"))), make<CHTTPResponse>()), 200);
    EXPECT_GT(listener->progressCalls, 0);
    EXPECT_FALSE(listener->lastUpload);
    EXPECT_EQ(listener->lastTotal, 5000);
    EXPECT_EQ(listener->lastTransferred, 5000);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 5000);
    EXPECT_EQ(second, int(seen.size()));

    // Only the first callback hears of it now, and its false cancels.
    client->setNotifyAll(false);
    second = 0;
    client->addProgressCallback([](int64_t&, int64_t&, int64_t&) { return true; });
    seen.clear();
    EXPECT_EQ(client->execute(make<CHTTPGetRequest>(uri(peer.url("/slow?n=2000"))), make<CHTTPResponse>()), 200);
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(second, 0);
    auto stopping = createHttpClient();
    stopping->setNotifyAll(false);
    stopping->addProgressCallback([](int64_t&, int64_t&, int64_t&) { return false; });
    try {
        stopping->execute(make<CHTTPGetRequest>(uri(peer.url("/slow?n=2000"))));
        FAIL() << "no exception";
    } catch (const CURLException& e) {
        EXPECT_EQ(e.getCode(), 42);
    }
    client->removeListener(listener);
}

TEST_F(HTTPClientTest, UserAgentCredentialsAndHeadersArriveOnce) {
    client->setUserAgent("Velmora/1.0");
    client->setBasicAuthentication(u"j\u00fcrgen", u"p\u00e4ssword");
    std::string sent = echoed(client, make<CHTTPGetRequest>(uri(peer.url("/echo"))));
    // "jürgen:pässword" in UTF-8.
    EXPECT_NE(sent.find("Authorization: Basic asO8cmdlbjpww6Rzc3dvcmQ=\r\n"), std::string::npos) << sent;
    size_t first = sent.find("User-Agent: Velmora/1.0\r\n");
    EXPECT_NE(first, std::string::npos) << sent;
    EXPECT_EQ(sent.find("User-Agent:", first + 1), std::string::npos) << sent;

    auto inside = make<StepsRequest>(peer.url("/echo"), [](IHTTPClient* client) { client->setUserAgent("Inside/2"); });
    sent = echoed(client, inside);
    first = sent.find("User-Agent: Inside/2\r\n");
    EXPECT_NE(first, std::string::npos) << sent;
    EXPECT_EQ(sent.find("User-Agent:", first + 1), std::string::npos) << sent;
    EXPECT_EQ(sent.find("Authorization:"), std::string::npos) << sent;
}

TEST_F(HTTPClientTest, HeaderLineBreaksAndNulAreRefusedAndNothingIsSent) {
    for (const char16_t* bad : {u"a\rb", u"a\nb", u"x\r\nInjected: 1"}) {
        EXPECT_THROW(client->addHeader("X-Bad", bad), CInvalidArgError);
        EXPECT_THROW(client->addHeader(bad, "value"), CInvalidArgError);
    }
    const char16_t withNul[] = {u'a', 0, u'b'};
    EXPECT_THROW(client->addHeader("X-Bad", fromWChar(withNul, 3)), CInvalidArgError);
    auto request = make<CHTTPGetRequest>(uri(peer.url("/echo")));
    request->setHeader("X-Bad", "1\r\nInjected: yes");
    EXPECT_THROW(client->execute(request), CInvalidArgError);
    EXPECT_EQ(peer.requestCount(), 0);
}

TEST_F(HTTPClientTest, RequestHeadersGoOutInNameOrderWithOneValueEach) {
    auto request = make<CHTTPGetRequest>(uri(peer.url("/echo")));
    request->setHeader("X-B", "1");
    request->setHeader("X-A", "2");
    request->setHeader("X-B", "3");
    std::string sent = echoed(client, request);
    EXPECT_NE(sent.find("X-A: 2\r\nX-B: 3\r\n"), std::string::npos) << sent;
}

class FailingResponse : public CHTTPResponse {
public:
    void finish() override { throw CParseError(u"not the expected document"); }
};

TEST_F(HTTPClientTest, AFailingFinishBecomesAnHTTPExceptionWithAtMost1024CharactersOfTheBody) {
    auto response = make<FailingResponse>();
    try {
        client->execute(make<CHTTPGetRequest>(uri(peer.url("/large?n=3000"))), response);
        FAIL() << "no exception";
    } catch (const CHTTPException& e) {
        EXPECT_EQ(e.getCode(), 200);
        EXPECT_EQ(utf8(e.getMessage()), "not the expected document\n" + std::string(1024, 'x'));
        EXPECT_EQ(utf8(e.getName()), utf8(CParseError().getName()));
        P<CException> copy = e.clone();
        EXPECT_EQ(dynamic_cast<CHTTPException*>(copy.get()), nullptr);
        EXPECT_EQ(utf8(copy->getMessage()), utf8(e.getMessage()));
        EXPECT_EQ(utf8(copy->getName()), utf8(e.getName()));
    }
    auto small = make<FailingResponse>();
    try {
        client->execute(make<CHTTPGetRequest>(uri(peer.url("/status/404"))), small);
        FAIL() << "no exception";
    } catch (const CHTTPException& e) {
        EXPECT_EQ(e.getCode(), 404);
        EXPECT_EQ(utf8(e.getMessage()), "not the expected document\npage 404");
    }
}

TEST(HTTPExceptionTest, ACURLExceptionCloneKeepsItsCode) {
    CURLException error(42, "cancelled", "name");
    P<CException> copy = error.clone();
    auto* curlCopy = dynamic_cast<CURLException*>(copy.get());
    ASSERT_NE(curlCopy, nullptr);
    EXPECT_EQ(curlCopy->getCode(), 42);
    EXPECT_EQ(utf8(curlCopy->getMessage()), "cancelled");
    EXPECT_EQ(utf8(curlCopy->getName()), "name");
}

TEST_F(HTTPClientTest, InMemoryBodiesAreCappedAndStreamedBodiesAreNot) {
    const int64_t over = CHTTPClient::kMaxMemoryBodySize + 1;
    for (const char* chunked : {"0", "1"}) {
        SCOPED_TRACE(chunked);
        try {
            client->execute(make<CHTTPGetRequest>(
                uri(peer.url("/large?n=" + std::to_string(over) + "&chunked=" + chunked))));
            FAIL() << "no exception";
        } catch (const CURLException& e) {
            EXPECT_EQ(e.getCode(), 63);
        }
    }
    // A caller's own stream takes what comes; this one counts and drops.
    class CountingSink : public CMemoryIOStream {
    public:
        void write(const void*, int32_t count) override { total += count; }
        int64_t total = 0;
    };
    auto sink = make<CountingSink>();
    auto response = make<CHTTPResponse>(sink);
    EXPECT_EQ(client->execute(make<CHTTPGetRequest>(uri(peer.url("/large?n=" + std::to_string(over)))), response),
              200);
    EXPECT_EQ(sink->total, over);
}

TEST_F(HTTPClientTest, AStatusLineWithoutSpaceAfterTheCodeRaisesTheParseError) {
    EXPECT_THROW(client->execute(make<CHTTPGetRequest>(uri(peer.url("/nospace")))), CParseError);
    // The client is fine afterwards.
    EXPECT_EQ(client->execute(make<CHTTPGetRequest>(uri(peer.url("/status/200"))), make<CHTTPResponse>()), 200);
}

TEST_F(HTTPClientTest, AnOversizedResponseHeaderEndsTheTransfer) {
    P<IHTTPResponse> response = client->execute(make<CHTTPGetRequest>(uri(peer.url("/fields?n=100"))));
    EXPECT_EQ(utf8(response->getHeader()->getField("x-field-000099")), std::string(44, 'v'));
    EXPECT_THROW(client->execute(make<CHTTPGetRequest>(uri(peer.url("/fields?n=40000")))), CURLException);
    EXPECT_EQ(client->execute(make<CHTTPGetRequest>(uri(peer.url("/status/200"))), make<CHTTPResponse>()), 200);
}

TEST_F(HTTPClientTest, FailuresToConnectAreCURLExceptions) {
    int port = freePort();
    try {
        client->execute(make<CHTTPGetRequest>(uri("http://127.0.0.1:" + std::to_string(port) + "/")));
        FAIL() << "no exception";
    } catch (const CURLException& e) {
        EXPECT_EQ(e.getCode(), CURLE_COULDNT_CONNECT);
        EXPECT_FALSE(utf8(e.getMessage()).empty());
        EXPECT_EQ(utf8(e.getName()), utf8(curlCodeText(CURLE_COULDNT_CONNECT)));
    }
}

} // namespace
