#pragma once

#include "curlpp/CURLBase.h"
#include "curlpp/http/CHTTPHeader.h"
#include "curlpp/http/IHTTPClient.h"
#include "tessel/TFrailArray.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace curlpp::http {

// The HTTP client over one libcurl easy handle. Transfers run with libcurl restricted to
// http and https, certificates checked, at most 10 redirects and none from https to http,
// a 30 s connect time-out and an end to stalled transfers. Everything a request adds
// (headers, fields, files) is dropped after each transfer; the listeners, the proxy and the
// body stream stay.
class CHTTPClient : public CURLBase, public virtual IHTTPClient {
public:
    // Bodies collected in memory end the transfer with code 63 beyond this size.
    static constexpr int64_t kMaxMemoryBodySize = int64_t(64) << 20;
    // The response headers of one transfer, redirects included, may not pass this size.
    static constexpr int64_t kMaxHeaderBytes = int64_t(1) << 20;

    CHTTPClient();
    ~CHTTPClient() override;

    void setUserAgent(const tessel::String& agent) override;
    void setMethod(int method) override;
    void setProxy(const tessel::IURI* proxy) override;
    void addPostField(const tessel::String& name, const tessel::String& value) override;
    void addFormField(const tessel::String& name, const tessel::String& value) override;
    void addHeader(const tessel::String& name, const tessel::String& value) override;
    void addFormFile(tessel::IBase* stream, const tessel::String& fieldName, const tessel::String& fileName,
                     const tessel::CMimeType& mimeType) override;
    void setBodyStream(tessel::IInStream* stream) override;
    void setURL(const tessel::IURI* url) override;
    tessel::P<tessel::IURI> getEffectiveURL() override;
    int execute(IHTTPRequest* request, IHTTPResponse* response) override;
    tessel::P<IHTTPResponse> execute(IHTTPRequest* request) override;
    void addWeakListener(IHTTPListener* listener) override;
    void addListener(IHTTPListener* listener) override;
    void removeListener(IHTTPListener* listener) override;
    void setBasicAuthentication(const tessel::String& user, const tessel::String& password) override;

    // The proxy the next transfers go through, or none.
    tessel::P<tessel::IURI> getProxy();

    // The libcurl callbacks.
    static size_t headerCallback(char* data, size_t size, size_t count, void* client);
    static size_t writeCallback(char* data, size_t size, size_t count, void* client);
    static size_t readCallback(char* buffer, size_t size, size_t count, void* wrapper);
    static int seekCallback(void* wrapper, curl_off_t offset, int origin);
    static int progressCallback(void* client, curl_off_t downloadTotal, curl_off_t downloadNow,
                                curl_off_t uploadTotal, curl_off_t uploadNow);

private:
    struct FormFile {
        tessel::P<tessel::IBase> stream;
        tessel::String fieldName;
        tessel::String fileName;
        tessel::String mimeType;
    };
    // The stream that libcurl pulls an upload or a form file from.
    struct StreamWrapper {
        CHTTPClient* client = nullptr;
        // What libcurl reads from, and the caller's stream behind it for rewinds.
        tessel::P<tessel::IBase> stream;
        tessel::P<tessel::IBase> source;
    };

    // curl_off_t is a long here, so the long form also sets the 64-bit options.
    void setOption(CURLoption option, long value);
    void setOption(CURLoption option, const char* value);
    void setOption(CURLoption option, void* value);
    void setCommonOptions();
    void buildRequest();
    void cleanUp() noexcept;
    void onStatusLine();
    bool reportProgress(bool upload, int64_t total, int64_t now, CURLINFO speedInfo);
    std::vector<tessel::P<IHTTPListener>> listenersInOrder();
    // Keeps the first failure of a callback, to raise it once libcurl has returned.
    void keepFailure(std::exception_ptr failure);

    tessel::P<IHTTPRequest> m_request;
    tessel::P<IHTTPResponse> m_response;
    tessel::P<CHTTPHeader> m_header;
    tessel::P<tessel::IInStream> m_bodyStream;
    tessel::P<tessel::IURI> m_proxy;
    std::string m_url;

    std::vector<std::pair<tessel::String, tessel::String>> m_headers;
    std::vector<std::pair<tessel::String, tessel::String>> m_postFields;
    std::vector<std::pair<tessel::String, tessel::String>> m_formFields;
    std::vector<FormFile> m_formFiles;

    curl_slist* m_headerList = nullptr;
    curl_mime* m_mime = nullptr;
    std::vector<std::unique_ptr<StreamWrapper>> m_wrappers;

    tessel::P<tessel::TFrailArray<IHTTPListener>> m_listeners;

    std::exception_ptr m_failure;
    bool m_capBody = false;
    int64_t m_bodyBytes = 0;
    int64_t m_headerBytes = 0;
};

tessel::P<CHTTPClient> createHttpClient();

} // namespace curlpp::http
