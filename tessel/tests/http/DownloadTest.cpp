#include "HttpTestSupport.h"

#include "curl/CCurlError.h"
#include "curl/CHttpDownload.h"
#include "curl/CHttpGet.h"
#include "curl/CHttpInStream.h"
#include "tessel/CException.h"
#include "tessel/ISignalFactory.h"

#include <gtest/gtest.h>


using namespace tessel;
using namespace httptest;

namespace {

const bool proxiesCleared = [] {
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
        unsetenv(name);
    return true;
}();

// Records what a download hands over.
class Recorder : public CObject, public virtual curl::IDownloadListener {
public:
    explicit Recorder(bool answer = true) : m_answer(answer) {}
    bool onData(const uint8_t* data, int32_t size, int64_t downloaded, int64_t total, double speed) override {
        bytes.append(reinterpret_cast<const char*>(data), size_t(size));
        ++blocks;
        lastDownloaded = downloaded;
        totals.push_back(total);
        EXPECT_GE(speed, 0.0);
        return m_answer;
    }
    std::string bytes;
    int blocks = 0;
    int64_t lastDownloaded = 0;
    std::vector<int64_t> totals;

private:
    bool m_answer;
};

std::string curlErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const curl::CCurlError& error) {
        EXPECT_EQ(utf8(error.getName()), "Curl error");
        return error.what();
    }
    return "no error";
}

class DownloadTest : public ::testing::Test {
protected:
    TempDir dir;
    Peer peer{dir};
};

TEST_F(DownloadTest, TextIsFetchedAndRedirectsAreFollowed) {
    P<curl::CHttpGet> get = make<curl::CHttpGet>(text(peer.url("/status/200")));
    EXPECT_EQ(get->getResponseCode(), 0);
    get->perform();
    EXPECT_EQ(utf8(get->getText()), "page 200");
    EXPECT_EQ(get->getResponseCode(), 200);
    EXPECT_EQ(utf8(get->getHeader(text("content-LENGTH"))), "8");
    EXPECT_TRUE(get->getHeader(text("X-None"))->isNull());

    // An error status is no failure.
    P<curl::CHttpGet> missing = make<curl::CHttpGet>(text(peer.url("/nothing")));
    missing->perform();
    EXPECT_EQ(missing->getResponseCode(), 404);

    // The fields of every response on the way are kept: the redirect's come first.
    P<Recorder> recorder = make<Recorder>();
    P<curl::CHttpDownload> download =
        make<curl::CHttpDownload>(text(peer.url("/redirect/302?to=/status/201")), recorder.get(), false);
    download->perform();
    EXPECT_EQ(download->getResponseCode(), 201);
    EXPECT_EQ(recorder->bytes, "page 201");
    EXPECT_EQ(utf8(download->getHeader(text("Location"))), "/status/201");
    EXPECT_EQ(utf8(download->getHeader(text("Content-Length"))), "0");
    EXPECT_EQ(recorder->totals.front(), 0);
    EXPECT_EQ(recorder->lastDownloaded, 8);
}

TEST_F(DownloadTest, TotalsComeFromContentLength) {
    const std::pair<const char*, int64_t> cases[] = {
        {"/tight", 3}, {"/status/200", 8}, {"/nolength?n=5000", -1}, {"/large?n=300000", 300000}};
    for (const auto& [path, total] : cases) {
        P<Recorder> recorder = make<Recorder>();
        P<curl::CHttpDownload> download = make<curl::CHttpDownload>(text(peer.url(path)), recorder.get(), false);
        download->perform();
        ASSERT_FALSE(recorder->totals.empty()) << path;
        for (int64_t seen : recorder->totals)
            EXPECT_EQ(seen, total) << path;
        EXPECT_EQ(download->getContentLength(), total);
    }
    EXPECT_EQ(curl::CHttpDownload::readLength(text("123")), 123);
}

TEST_F(DownloadTest, ACharacterSplitBetweenBlocksComesOutWhole) {
    P<curl::CHttpGet> get = make<curl::CHttpGet>(text(peer.url("/split")));
    get->perform();
    EXPECT_EQ(utf8(get->getText()), "a\xc3\xbc" "bc");
    EXPECT_EQ(get->getText()->getLength(), 4);
    // The peer does part the character.
    P<Recorder> recorder = make<Recorder>();
    make<curl::CHttpDownload>(text(peer.url("/split")), recorder.get(), false)->perform();
    EXPECT_EQ(recorder->blocks, 2);
    EXPECT_EQ(recorder->bytes, "a\xc3\xbc" "bc");
}

TEST_F(DownloadTest, ListenersAreAllAskedAndOneNoStopsTheTransfer) {
    P<Recorder> yes = make<Recorder>(true);
    P<Recorder> no = make<Recorder>(false);
    P<curl::CHttpDownload> download =
        make<curl::CHttpDownload>(text(peer.url("/large?n=300000")), yes.get(), false);
    download->addListener(no.get(), false);
    std::string message = curlErrorOf([&] { download->perform(); });
    EXPECT_EQ(message.find(curl_easy_strerror(CURLE_WRITE_ERROR)), 0u) << message;
    EXPECT_EQ(yes->blocks, 1);
    EXPECT_EQ(no->blocks, 1);
}

TEST_F(DownloadTest, OnlyHttpAndAtMostTenRedirects) {
    std::string message = curlErrorOf([&] {
        make<curl::CHttpGet>(text(peer.url("/redirect/302?to=ftp://127.0.0.1:1/file")))->perform();
    });
    const std::string head = "Unsupported protocol in line ", tail = " of curl/src/curl/CHttpBase";
    ASSERT_GT(message.size(), head.size() + tail.size()) << message;
    EXPECT_EQ(message.substr(0, head.size()), head);
    EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
    std::string line = message.substr(head.size(), message.size() - head.size() - tail.size());
    EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << message;

    P<curl::CHttpGet> ten = make<curl::CHttpGet>(text(peer.url("/chain/10")));
    ten->perform();
    EXPECT_EQ(utf8(ten->getText()), "end");
    message = curlErrorOf([&] { make<curl::CHttpGet>(text(peer.url("/chain/11")))->perform(); });
    EXPECT_EQ(message.find(curl_easy_strerror(CURLE_TOO_MANY_REDIRECTS)), 0u) << message;

    message = curlErrorOf([&] { make<curl::CHttpGet>(text("file:///etc/hostname"))->perform(); });
    EXPECT_EQ(message.find(curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL)), 0u) << message;
}

TEST_F(DownloadTest, AnOversizedHeaderEndsTheTransfer) {
    std::string message =
        curlErrorOf([&] { make<curl::CHttpGet>(text(peer.url("/fields?n=20000")))->perform(); });
    // libcurl's own limit or ours, whichever comes first.
    EXPECT_TRUE(message == "The response header is too large" ||
                message.find(curl_easy_strerror(CURLE_RECV_ERROR)) == 0)
        << message;
    P<curl::CHttpGet> fine = make<curl::CHttpGet>(text(peer.url("/fields?n=100")));
    fine->perform();
    EXPECT_EQ(fine->getResponseCode(), 200);
}

TEST_F(DownloadTest, CertificatesAreAlwaysCheckedAndTlsNeverFallsBackToHttp) {
    P<curl::CHttpGet> get = make<curl::CHttpGet>(text(peer.url("/status/200")));
    EXPECT_THROW(get->setVerifyPeer(false), CInvalidArgError);
    get->setVerifyPeer(true);
    if (!haveProgram("openssl"))
        GTEST_SKIP() << "openssl is not installed";
    runProgram(dir, {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir.file("key.pem"),
                     "-out", dir.file("cert.pem"), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                     "subjectAltName=IP:127.0.0.1"});
    Peer tls(dir, "tls", dir.file("cert.pem"), dir.file("key.pem"));
    auto trusting = [&](const std::string& url) {
        P<curl::CHttpGet> request = make<curl::CHttpGet>(text(url));
        curl_easy_setopt(request->getHandle(), CURLOPT_CAINFO, dir.file("cert.pem").c_str());
        return request;
    };
    // Unknown certificates are refused.
    std::string message = curlErrorOf([&] { make<curl::CHttpGet>(text(tls.url("/status/200")))->perform(); });
    EXPECT_EQ(message.find(curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION)), 0u) << message;

    P<curl::CHttpGet> secure = trusting(tls.url("/redirect/302?to=" + tls.url("/status/200")));
    secure->perform();
    EXPECT_EQ(utf8(secure->getText()), "page 200");
    int before = peer.requestCount();
    message = curlErrorOf([&] { trusting(tls.url("/redirect/302?to=" + peer.url("/status/200")))->perform(); });
    EXPECT_EQ(message.find(curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL)), 0u) << message;
    EXPECT_EQ(peer.requestCount(), before);
}

// Reads the stream as its owner does: poll, and wait a little when nothing came.
std::string drain(tessel::IInStream* stream, int timeoutMs = 20000) {
    std::string bytes;
    char buffer[4096];
    waitUntil(
        [&] {
            int32_t n = stream->read(buffer, sizeof buffer);
            bytes.append(buffer, size_t(n));
            return n == 0 && stream->isEnd();
        },
        timeoutMs);
    return bytes;
}

// The message of the error the next reads raise, after waiting for the download to end.
std::string storedError(tessel::IInStream* stream, int timeoutMs = 20000) {
    std::string message = "no error";
    char byte;
    waitUntil(
        [&] {
            try {
                stream->read(&byte, 0);
            } catch (const CException& error) {
                message = error.what();
                return true;
            }
            return false;
        },
        timeoutMs);
    return message;
}

TEST_F(DownloadTest, AStreamDeliversAFileAndThenItsEnd) {
    P<curl::CHttpInStream> stream = make<curl::CHttpInStream>(text(peer.url("/large?n=200000")));
    EXPECT_EQ(utf8(stream->getURI()->toString()), peer.url("/large?n=200000"));
    EXPECT_EQ(drain(stream), std::string(200000, 'x'));
    char buffer[16];
    EXPECT_EQ(stream->read(buffer, sizeof buffer), 0);
    EXPECT_EQ(stream->skip(5), 0);
    EXPECT_TRUE(stream->isEnd());
    EXPECT_EQ(stream->getSize(), 200000);
    EXPECT_EQ(stream->getPosition(), 200000);

    P<curl::CHttpInStream> unsized = make<curl::CHttpInStream>(text(peer.url("/nolength?n=3000")));
    EXPECT_EQ(drain(unsized), std::string(3000, 'n'));
    EXPECT_EQ(unsized->getSize(), -1);

    // Skipped bytes are not counted as read.
    P<curl::CHttpInStream> skipped = make<curl::CHttpInStream>(text(peer.url("/status/200")));
    ASSERT_TRUE(waitUntil([&] { return skipped->getSize() == 8; }));
    ASSERT_TRUE(waitUntil([&] { return skipped->skip(5) == 5; }));
    EXPECT_EQ(drain(skipped), "200");
    EXPECT_EQ(skipped->getPosition(), 3);
}

TEST_F(DownloadTest, AReadBeforeTheDataGivesNothingAndNoEnd) {
    P<curl::CHttpInStream> stream = make<curl::CHttpInStream>(text(peer.url("/late?ms=800")));
    char buffer[16];
    EXPECT_EQ(stream->read(buffer, sizeof buffer), 0);
    EXPECT_FALSE(stream->isEnd());
    EXPECT_EQ(stream->getSize(), -1);
    EXPECT_EQ(drain(stream), "late");
}

TEST_F(DownloadTest, AReaderThatFallsBehindMakesTheDownloadFail) {
    P<curl::CHttpInStream> stream = make<curl::CHttpInStream>(text(peer.url("/large?n=14000000")));
    EXPECT_EQ(storedError(stream), "Too much bytes buffered. Buffer full.");
    // Once failed, no buffered byte comes out any more, and the error stays.
    char buffer[16];
    EXPECT_FALSE(stream->isEnd());
    EXPECT_THROW(stream->read(buffer, sizeof buffer), CException);
    EXPECT_THROW(stream->skip(4), CException);
}

TEST_F(DownloadTest, CloseStopsTheDownloadAndDropsTheBytes) {
    P<curl::CHttpInStream> stream = make<curl::CHttpInStream>(text(peer.url("/slow?n=200000")));
    ASSERT_TRUE(waitUntil([&] { return stream->getSize() == 200000; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    char buffer[16];
    try {
        EXPECT_EQ(stream->read(buffer, sizeof buffer), 0);
    } catch (const CException&) {
        // the stop may already be stored
    }
    // Stopped by the progress check or by the next block.
    std::string stop = storedError(stream, 5000);
    EXPECT_TRUE(stop.find(curl_easy_strerror(CURLE_ABORTED_BY_CALLBACK)) == 0 ||
                stop.find(curl_easy_strerror(CURLE_WRITE_ERROR)) == 0)
        << stop;
    auto start = std::chrono::steady_clock::now();
    stream.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST_F(DownloadTest, AnUnreachableHostIsRaisedByTheNextRead) {
    int port = freePort();
    P<curl::CHttpInStream> stream = make<curl::CHttpInStream>(text("http://127.0.0.1:" + std::to_string(port) + "/x"));
    std::string message = "no error";
    char buffer[16];
    ASSERT_TRUE(waitUntil([&] {
        // A failed download never looks like a complete one.
        EXPECT_FALSE(stream->isEnd());
        try {
            stream->read(buffer, sizeof buffer);
        } catch (const CException& error) {
            message = error.what();
            EXPECT_EQ(utf8(error.getName()), "Curl error");
            return true;
        }
        return false;
    }));
    EXPECT_EQ(message.find(curl_easy_strerror(CURLE_COULDNT_CONNECT)), 0u) << message;
    EXPECT_FALSE(stream->isEnd());
    EXPECT_THROW(stream->read(buffer, sizeof buffer), CException);
}

TEST_F(DownloadTest, AGivenSignalStopsTheDownloadAndDestructionDoesNotWaitForAStall) {
    P<ISignal> cancel = getSignalFactory()->createSignal();
    P<curl::CHttpInStream> stream = make<curl::CHttpInStream>(text(peer.url("/stall")), cancel);
    ASSERT_TRUE(waitUntil([&] { return stream->getSize() == 100000; }));
    EXPECT_EQ(drain(stream, 300), std::string(10, 's'));
    EXPECT_FALSE(stream->isEnd());
    auto start = std::chrono::steady_clock::now();
    stream.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(cancel->isSet());

    // A cancel given by the owner reaches a stalled transfer too.
    P<curl::CHttpInStream> other = make<curl::CHttpInStream>(text(peer.url("/stall")), cancel);
    EXPECT_NE(storedError(other, 5000), "no error");
}

} // namespace
