#include "HttpTestSupport.h"

#include "curlpp/CURLBase.h"
#include "curlpp/http/CHTTPClient.h"
#include "curlpp/http/CHTTPException.h"
#include "curlpp/http/CHTTPFormPostRequest.h"
#include "curlpp/http/CHTTPRawPostRequest.h"
#include "curlpp/http/CHTTPRawPutRequest.h"
#include "curlpp/http/CJsonResponse.h"
#include "curlpp/http/CXmlResponse.h"
#include "tessel/CException.h"
#include "tessel/CStreamError.h"
#include "tessel/CStringInStream.h"

#include <gtest/gtest.h>

#include <cmath>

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

// The request as the peer's /echo saw it: head (request line and fields) and body.
struct Echo {
    std::string head;
    std::string body;
    std::string field(const std::string& name) const {
        size_t at = head.find("\r\n" + name + ": ");
        if (at == std::string::npos)
            return "<none>";
        at += name.size() + 4;
        return head.substr(at, head.find("\r\n", at) - at);
    }
};

Echo echoOf(IHTTPResponse* response) {
    std::string raw = body(response);
    size_t end = raw.find("\r\n\r\n");
    return {raw.substr(0, end + 2), end == std::string::npos ? std::string() : raw.substr(end + 4)};
}

std::string urlText(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (isalnum(c))
            out += char(c);
        else {
            char hex[4];
            snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

TEST(CurlppHelpersTest, DoubleToInt64GuardsTheRange) {
    const std::pair<double, int64_t> fits[] = {
        {123.9, 123}, {-123.9, -123}, {0.0, 0}, {9223372036854774784.0, INT64_C(9223372036854774784)}};
    for (const auto& [value, expected] : fits) {
        int64_t out = 7;
        EXPECT_TRUE(doubleToInt64(value, out)) << value;
        EXPECT_EQ(out, expected);
    }
    for (double value : {1.5e19, -1.5e19, 9223372036854775808.0, std::nan("")}) {
        int64_t out = 7;
        EXPECT_FALSE(doubleToInt64(value, out)) << value;
        EXPECT_EQ(out, 7);
    }
}

TEST(CurlppHelpersTest, EscapingMatchesPythonsQuote) {
    TempDir dir;
    P<CHTTPClient> client = createHttpClient();
    const char* const texts[] = {" /\xc3\xbc", "a-b_c.d~e", "100% & more?=#", "\xe2\x82\xac \xf0\x9f\x8e\xb5"};
    for (const char* utf8Text : texts) {
        String expected = escape(text(utf8Text));
        EXPECT_EQ(utf8(client->escape(text(utf8Text))), utf8(expected));
        if (haveProgram("python3")) {
            std::string quoted = runProgram(
                dir, {"python3", "-c", "import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe='-._~'))",
                      utf8Text});
            EXPECT_EQ(utf8(expected) + "\n", quoted);
        }
    }
    EXPECT_EQ(utf8(escape(text(" /\xc3\xbc"))), "%20%2F%C3%BC");
    EXPECT_EQ(utf8(escape(String())), "");
}

class RequestKindsTest : public ::testing::Test {
protected:
    TempDir dir;
    Peer peer{dir};
    P<CHTTPClient> client = createHttpClient();

    std::string writeFile(const std::string& name, const std::string& content) {
        std::ofstream(dir.file(name), std::ios::binary) << content;
        return dir.file(name);
    }
    P<IURI> fileUri(const std::string& path) { return uri("file://" + path); }
    // The parts of a multipart body as Python's email package reads them.
    std::string parts(const Echo& echo) {
        std::ofstream(dir.file("body.bin"), std::ios::binary) << echo.body;
        return runProgram(dir, {"python3", TESSEL_HTTP_TEST_DATA "/multipart.py", echo.field("Content-Type"),
                                dir.file("body.bin")});
    }
};

TEST_F(RequestKindsTest, AnEmptyFormKeepsTheClientsMethod) {
    P<CHTTPFormPostRequest> empty = make<CHTTPFormPostRequest>(uri(peer.url("/echo")));
    EXPECT_EQ(echoOf(client->execute(empty)).head.substr(0, 10), "GET /echo ");
    P<CHTTPFormPostRequest> form = make<CHTTPFormPostRequest>(uri(peer.url("/echo")));
    form->addField(String("a"), String("1"));
    EXPECT_EQ(echoOf(client->execute(form)).head.substr(0, 11), "POST /echo ");
    // The next transfer starts from the defaults again.
    EXPECT_EQ(echoOf(client->execute(empty)).head.substr(0, 10), "GET /echo ");
}

TEST_F(RequestKindsTest, FormsCarryFieldsAndFilesThatPythonReadsBack) {
    if (!haveProgram("python3"))
        GTEST_SKIP() << "python3 is not installed";
    P<CHTTPFormPostRequest> form = make<CHTTPFormPostRequest>(uri(peer.url("/echo")));
    form->setHeader(String("X-Form"), String("yes"));
    form->addField(String("title"), String(u"Caf\u00e9"));
    form->addFile(fileUri(writeFile("photo.jpg", "JPEG-DATA")), String("my file"));
    form->addFile(fileUri(writeFile("README", "no extension")), String(u""));
    form->addStream(make<CStringInStream>("xyz"), String("s"), String("s.bin"), CMimeType(String("image/png")));
    Echo echo = echoOf(client->execute(form));
    EXPECT_EQ(echo.head.substr(0, 11), "POST /echo ");
    EXPECT_EQ(echo.field("X-Form"), "yes");
    std::string lines = parts(echo);
    std::vector<std::string> expected = {
        R"({"name": "title", "filename": null, "type": null, "rawtype": null, "content": "Caf\u00e9"})",
        R"({"name": "my file", "filename": "my%20file", "type": "application/jpg", "rawtype": "application/jpg", "content": "JPEG-DATA"})",
        R"({"name": "", "filename": "README", "type": "application/", "rawtype": "application/", "content": "no extension"})",
        R"({"name": "s", "filename": "s.bin", "type": "image/png", "rawtype": "image/png", "content": "xyz"})",
    };
    std::string joined;
    for (const std::string& line : expected)
        joined += line + "\n";
    EXPECT_EQ(lines, joined);
}

TEST_F(RequestKindsTest, AFileThatCannotBeOpenedAddsNothing) {
    P<CHTTPFormPostRequest> form = make<CHTTPFormPostRequest>(uri(peer.url("/echo")));
    EXPECT_THROW(form->addFile(fileUri(dir.file("missing.txt")), String("f")), CFileError);
    EXPECT_EQ(echoOf(client->execute(form)).head.substr(0, 10), "GET /echo ");
}

TEST_F(RequestKindsTest, RawBodiesGoOutWithTheirTypeAndLength) {
    const std::string data = "{\"disc\": \"0123456789\"}";
    P<IHTTPResponse> put = client->execute(
        make<CHTTPRawPutRequest>(uri(peer.url("/echo")), make<CStringInStream>(data.c_str()), String("text/x-test")));
    Echo echo = echoOf(put);
    EXPECT_EQ(echo.head.substr(0, 10), "PUT /echo ");
    EXPECT_EQ(echo.field("Content-Type"), "text/x-test");
    EXPECT_EQ(echo.field("Content-Length"), std::to_string(data.size()));
    EXPECT_EQ(echo.field("Transfer-Encoding"), "<none>");
    EXPECT_EQ(echo.body, data);

    P<IHTTPResponse> post = client->execute(make<CHTTPRawPostRequest>(
        uri(peer.url("/echo")), make<CStringInStream>(data.c_str()), String("application/json")));
    echo = echoOf(post);
    EXPECT_EQ(echo.head.substr(0, 11), "POST /echo ");
    EXPECT_EQ(echo.field("Content-Type"), "application/json");
    EXPECT_EQ(echo.field("Content-Length"), std::to_string(data.size()));
    EXPECT_EQ(echo.body, data);
}

TEST_F(RequestKindsTest, JsonAnswers) {
    P<CJsonResponse> object = make<CJsonResponse>();
    EXPECT_EQ(client->execute(make<CHTTPGetRequest>(uri(peer.url("/body?text=" + urlText(R"({"id": 7, "t": "x"})")))),
                              object),
              200);
    ASSERT_NE(object->getObject(), nullptr);
    EXPECT_TRUE(object->getObject()->contains(String("id")));
    EXPECT_EQ(object->getArray(), nullptr);

    P<CJsonResponse> array = make<CJsonResponse>();
    client->execute(make<CHTTPGetRequest>(uri(peer.url("/body?text=" + urlText("[1, 2, 3]")))), array);
    EXPECT_EQ(array->getObject(), nullptr);
    ASSERT_NE(array->getArray(), nullptr);
    EXPECT_EQ(array->getArray()->getCount(), 3);
    EXPECT_EQ(utf8(array->getBodyText()), "[1, 2, 3]");

    P<CJsonResponse> broken = make<CJsonResponse>();
    try {
        client->execute(make<CHTTPGetRequest>(uri(peer.url("/body?text=" + urlText("{\"a\": ")))), broken);
        FAIL() << "no error";
    } catch (const CHTTPException& error) {
        EXPECT_EQ(error.getCode(), 200);
    }
    EXPECT_EQ(broken->getObject(), nullptr);
}

TEST(JsonResponseTest, BodyTextKeepsTheWritePosition) {
    P<CJsonResponse> response = make<CJsonResponse>();
    response->write("[1,", 3);
    EXPECT_EQ(utf8(response->getBodyText()), "[1,");
    response->write(" 2]", 3);
    EXPECT_EQ(utf8(response->getBodyText()), "[1, 2]");
    response->finish();
    ASSERT_NE(response->getArray(), nullptr);
    EXPECT_EQ(response->getArray()->getCount(), 2);
    EXPECT_EQ(response->getObject(), nullptr);
    EXPECT_EQ(utf8(response->getBodyText()), "[1, 2]");
}

TEST_F(RequestKindsTest, XmlAnswers) {
    P<CXmlResponse> good = make<CXmlResponse>();
    client->execute(
        make<CHTTPGetRequest>(uri(peer.url("/body?type=text/xml&text=" + urlText("<disc><track n=\"1\"/></disc>")))),
        good);
    ASSERT_NE(good->getDocument(), nullptr);
    ASSERT_NE(good->getDocument()->getRoot(), nullptr);
    EXPECT_EQ(utf8(good->getDocument()->getRoot()->getName()), "disc");

    P<CXmlResponse> broken = make<CXmlResponse>();
    try {
        client->execute(make<CHTTPGetRequest>(uri(peer.url("/body?text=" + urlText("<disc><track></disc>")))), broken);
        FAIL() << "no error";
    } catch (const CHTTPException& error) {
        EXPECT_NE(utf8(error.getMessage()).find("<disc><track></disc>"), std::string::npos);
    }
    EXPECT_EQ(broken->getDocument(), nullptr);
    EXPECT_EQ(utf8(broken->getBodyText()), "<disc><track></disc>");
}

} // namespace
