#include "HttpTestSupport.h"

#include "curlpp/CCURLInitializer.h"
#include "curlpp/CURLBase.h"
#include "curlpp/CURLException.h"
#include "curlpp/http/CHTTPClient.h"
#include "curlpp/http/CHTTPInStream.h"
#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CStringInStream.h"

#include <gtest/gtest.h>

#include <cstring>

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

// A stream of `size` bytes of "a" that holds nothing, counting what was read.
class CountingStream : public CObject, public virtual IInStream {
public:
    explicit CountingStream(int64_t size) : m_size(size) {}
    int64_t getPosition() override { return m_position; }
    int64_t getSize() override { return m_size; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readExactly(void* buffer, int32_t count) override {
        if (read(buffer, count) != count)
            throw CException(u"end of stream");
    }
    int32_t read(void* buffer, int32_t count) override {
        int32_t n = int32_t(std::min<int64_t>(count, m_size - m_position));
        std::memset(buffer, 'a', size_t(n));
        m_position += n;
        return n;
    }
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void skipExactly(int32_t count) override { skip(count); }
    int32_t skip(int32_t count) override {
        int32_t n = int32_t(std::min<int64_t>(count, m_size - m_position));
        m_position += n;
        return n;
    }
    int32_t skipSome(int32_t count) override { return skip(count); }
    bool isEnd() override { return m_position >= m_size; }

private:
    int64_t m_size;
    int64_t m_position = 0;
};

class StopWhen : public CObject, public virtual IHTTPListener {
public:
    explicit StopWhen(std::function<bool()> condition) : m_condition(std::move(condition)) {}
    bool onRedirect(IURI*) override { return true; }
    void onUrl(IURI*) override {}
    bool onProgress(bool upload, int64_t total, int64_t, int64_t) override {
        if (upload)
            uploadTotal = total;
        return !m_condition();
    }
    int64_t uploadTotal = 0;

private:
    std::function<bool()> m_condition;
};

int64_t announcedLength(const std::string& log) {
    size_t at = log.find("\"Content-Length\", \"");
    return at == std::string::npos ? -1 : std::atoll(log.c_str() + at + 19);
}

TEST(HTTPUploadTest, AFormFileOf3GiBAnnouncesItsTrueLength) {
    TempDir dir;
    Peer peer(dir);
    const int64_t size = int64_t(3) << 30;
    auto file = make<CountingStream>(size);
    P<CHTTPClient> client = createHttpClient();
    auto listener = make<StopWhen>([&] { return announcedLength(peer.log()) > 0; });
    client->addListener(listener);
    auto request = make<CHTTPGetRequest>(uri(peer.url("/upload")));
    client->addFormFile(file.get(), "file", "big.iso", CMimeType("application/octet-stream"));
    try {
        client->execute(request);
        FAIL() << "no exception";
    } catch (const curlpp::CURLException& e) {
        EXPECT_EQ(e.getCode(), 42);
    }
    int64_t announced = announcedLength(peer.log());
    EXPECT_GT(announced, size);
    EXPECT_LT(announced, size + 1000);
    EXPECT_EQ(listener->uploadTotal, announced);
    EXPECT_LT(file->getPosition(), size);
}

TEST(HTTPUploadTest, ABodyStreamOfUnknownSizeGoesOutInChunks) {
    class UnknownSize : public CountingStream {
    public:
        UnknownSize() : CountingStream(70000) {}
        int64_t getSize() override { return -1; }
    };
    TempDir dir;
    Peer peer(dir);
    P<CHTTPClient> client = createHttpClient();
    auto stream = make<UnknownSize>();
    class PostRequest : public CHTTPGetRequest {
    public:
        PostRequest(const IURI* url, IInStream* body) : CHTTPGetRequest(url), m_body(body) {}
        void apply(IHTTPClient* client) override {
            CHTTPGetRequest::apply(client);
            client->setMethod(1);
            client->setBodyStream(m_body);
        }
        P<IInStream> m_body;
    };
    P<IHTTPResponse> response = client->execute(make<PostRequest>(uri(peer.url("/upload")), stream));
    EXPECT_EQ(body(response), "70000");
    EXPECT_NE(peer.log().find("\"Transfer-Encoding\", \"chunked\""), std::string::npos);
    EXPECT_EQ(peer.log().find("Content-Length"), std::string::npos);
}

TEST(HTTPResponseTest, BodyTextKeepsThePositionAndNeedsASeekableStream) {
    auto response = make<CHTTPResponse>();
    const char* text = "gr\xc3\xbc\xc3\x9f dich";
    response->write(text, int(std::strlen(text)));
    auto stream = queryCast<ISeekableInStream>(response->getBodyStream().get());
    stream->seek(3);
    EXPECT_EQ(utf8(response->getBodyText()), text);
    EXPECT_EQ(stream->getPosition(), 3);

    class Unseekable : public CObject, public virtual IIOStream {
    public:
        int64_t getPosition() override { return 0; }
        int64_t getSize() override { return -1; }
        bool isClosed() override { return false; }
        void close() override {}
        P<IURI> getURI() override { return nullptr; }
        void readExactly(void*, int32_t) override {}
        int32_t read(void*, int32_t) override { return 0; }
        int32_t readSome(void*, int32_t) override { return 0; }
        void skipExactly(int32_t) override {}
        int32_t skip(int32_t) override { return 0; }
        int32_t skipSome(int32_t) override { return 0; }
        bool isEnd() override { return true; }
        void write(const void*, int32_t count) override { written += count; }
        int32_t writeSome(const void*, int32_t count) override { return count; }
        void flush() override {}
        int32_t written = 0;
    };
    auto sink = make<Unseekable>();
    auto streamed = make<CHTTPResponse>(sink);
    EXPECT_FALSE(streamed->isInMemory());
    EXPECT_EQ(streamed->write("abc", 3), 3);
    EXPECT_EQ(sink->written, 3);
    EXPECT_EQ(utf8(streamed->getBodyText()), "");
}

TEST(HTTPInStreamTest, ForwardsToTheWrappedStream) {
    auto inner = make<CStringInStream>("abcdef");
    auto stream = make<CHTTPInStream>(inner);
    EXPECT_EQ(stream->getSize(), 6);
    char buffer[4] = {};
    EXPECT_EQ(stream->read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    EXPECT_EQ(stream->skip(1), 1);
    EXPECT_EQ(inner->getPosition(), 3);
    EXPECT_EQ(stream->readSome(buffer, 4), 3);
    EXPECT_TRUE(stream->isEnd());
    EXPECT_THROW(make<CHTTPInStream>(nullptr), CInvalidArgError);
}

TEST(CURLBaseTest, CodeTexts) {
    const char* texts[] = {"OK", "Memory", "Option Twice", "NULL", "Unknown option", "Incomplete", "Illegal array",
                           "Disable"};
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(utf8(formCodeText(code)), texts[code]);
    for (int code : {-1, 8}) {
        try {
            formCodeText(code);
            FAIL() << "no exception";
        } catch (const CException& e) {
            EXPECT_EQ(utf8(e.getMessage()), "Unknown CURLFORMCode (" + std::to_string(code) + ")");
        }
    }
    EXPECT_EQ(utf8(curlCodeText(CURLE_OK)), "No error");
    EXPECT_EQ(utf8(curlCodeText(CURLE_ABORTED_BY_CALLBACK)), curl_easy_strerror(CURLE_ABORTED_BY_CALLBACK));
}

TEST(CURLBaseTest, ClientsShareOneInitializationAndOwnTheirHandles) {
    P<CHTTPClient> first = createHttpClient();
    P<CHTTPClient> second = createHttpClient();
    EXPECT_TRUE(CCURLInitializer::getInstance()->isInitialized());
    EXPECT_EQ(CCURLInitializer::getInstance().get(), CCURLInitializer::getInstance().get());
    EXPECT_NE(first->getHandle(), nullptr);
    EXPECT_NE(first->getHandle(), second->getHandle());
    EXPECT_EQ(utf8(first->getErrorText()), "");
    first.reset();
    second.reset();
    EXPECT_TRUE(CCURLInitializer::getInstance()->isInitialized());
}

} // namespace

namespace {

// A body stream set before the transfer survives the reset with its length.
TEST(HTTPUploadTest, ABodyStreamSetBeforeThePutKeepsItsLength) {
    TempDir dir;
    Peer peer(dir);
    P<CHTTPClient> client = createHttpClient();
    auto stream = make<CStringInStream>("0123456789");
    client->setBodyStream(stream);
    class PutRequest : public CHTTPGetRequest {
    public:
        using CHTTPGetRequest::CHTTPGetRequest;
        void apply(IHTTPClient* client) override {
            CHTTPGetRequest::apply(client);
            client->setMethod(2);
        }
    };
    P<IHTTPResponse> response = client->execute(make<PutRequest>(uri(peer.url("/upload"))));
    EXPECT_EQ(body(response), "10");
    EXPECT_EQ(peer.log().find("chunked"), std::string::npos) << peer.log();
}

} // namespace
