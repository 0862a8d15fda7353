#pragma once

#include "tessel/CObject.h"
#include "tessel/ISignal.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <curl/curl.h>

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace curl {

// A URL fetched over libcurl on the calling thread: http and https only, certificates
// checked, at most 10 redirects and none from https to http, 30 s to connect, and a
// transfer below 1 byte a second for 60 s counts as stalled. The received header fields of
// every response on the way are kept in arrival order.
class CHttpBase : public tessel::CObject {
public:
    // The response headers of one transfer, redirects included, may not pass this size.
    static constexpr int64_t kMaxHeaderBytes = int64_t(1) << 20;

    // CCurlError "could not initialize CURL object" when libcurl gives no handle.
    CHttpBase();
    ~CHttpBase() override;
    CHttpBase(const CHttpBase&) = delete;
    CHttpBase& operator=(const CHttpBase&) = delete;

    void setURL(const tessel::String& url);
    // Certificates are always checked: false raises CInvalidArgError.
    void setVerifyPeer(bool on);
    // A set signal ends the transfer within about a second, also while nothing arrives.
    void setCancelSignal(tessel::ISignal* cancel);
    // Runs the transfer; every failure, a stop by onData or the cancel signal included,
    // raises CCurlError. HTTP error statuses are no failures.
    virtual void perform();
    // The first received field of that name, whatever its case; the null string if none.
    tessel::String getHeader(const tessel::String& name);
    int32_t getResponseCode();
    CURL* getHandle() { return m_handle; }

    // One received header line split into name and value; false for a line without ":".
    static bool splitHeaderLine(const char* line, size_t length, tessel::String& name, tessel::String& value);

protected:
    // A block of the body; false stops the transfer.
    virtual bool onData(const uint8_t* data, int32_t size) = 0;

private:
    static size_t bodyCallback(char* data, size_t size, size_t count, void* self);
    static size_t headerCallback(char* data, size_t size, size_t count, void* self);
    static int progressCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    CURL* m_handle = nullptr;
    char* m_errorBuffer = nullptr;
    std::string m_url;
    std::vector<std::pair<tessel::String, tessel::String>> m_responseFields;
    int32_t m_responseCode = 0;
    int64_t m_headerBytes = 0;
    tessel::P<tessel::ISignal> m_cancel;
    std::exception_ptr m_failure;
};

} // namespace curl
