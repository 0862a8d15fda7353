#include "curl/CHttpBase.h"

#include "curl/CCurlError.h"
#include "curlpp/CCURLInitializer.h"
#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "tessel/stringOperators.h"

#include <cstring>
#include <strings.h>

namespace curl {

using tessel::P;
using tessel::String;

namespace {

constexpr const char* kSource = "curl/src/curl/CHttpBase";

template <class T> void setOption(CURL* handle, int32_t line, CURLoption option, T value) {
    checkCurl(line, kSource, curl_easy_setopt(handle, option, value));
}

} // namespace

CCurlError::CCurlError(const String& message) : CError(message, String("Curl error")) {}

void checkCurl(int32_t line, const char* file, CURLcode code) {
    if (code == CURLE_OK)
        return;
    std::string message = std::string(curl_easy_strerror(code)) + " in line " + std::to_string(line) + " of " + file;
    throw CCurlError(tessel::fromCodePage(message.c_str(), int32_t(message.size())));
}

CHttpBase::CHttpBase() {
    // libcurl's process-wide set-up is shared with the curlpp client.
    curlpp::CCURLInitializer::getInstance()->initialize();
    m_handle = curl_easy_init();
    if (!m_handle)
        throw CCurlError(String("could not initialize CURL object"));
    try {
        m_errorBuffer = new char[CURL_ERROR_SIZE]();
        setOption(m_handle, __LINE__, CURLOPT_ERRORBUFFER, m_errorBuffer);
        setOption(m_handle, __LINE__, CURLOPT_PROTOCOLS_STR, "http,https");
        setOption(m_handle, __LINE__, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        setOption(m_handle, __LINE__, CURLOPT_FOLLOWLOCATION, 1L);
        setOption(m_handle, __LINE__, CURLOPT_MAXREDIRS, 10L);
        setOption(m_handle, __LINE__, CURLOPT_SSL_VERIFYPEER, 1L);
        setOption(m_handle, __LINE__, CURLOPT_SSL_VERIFYHOST, 2L);
        setOption(m_handle, __LINE__, CURLOPT_CONNECTTIMEOUT, 30L);
        // A transfer below one byte a second for a minute has stalled.
        setOption(m_handle, __LINE__, CURLOPT_LOW_SPEED_LIMIT, 1L);
        setOption(m_handle, __LINE__, CURLOPT_LOW_SPEED_TIME, 60L);
        setOption(m_handle, __LINE__, CURLOPT_NOSIGNAL, 1L);
        // libcurl calls this about once a second even while nothing arrives, so a cancel is
        // seen on a stalled transfer too.
        setOption(m_handle, __LINE__, CURLOPT_NOPROGRESS, 0L);
        setOption(m_handle, __LINE__, CURLOPT_XFERINFOFUNCTION, &CHttpBase::progressCallback);
        setOption(m_handle, __LINE__, CURLOPT_XFERINFODATA, static_cast<void*>(this));
    } catch (...) {
        curl_easy_cleanup(m_handle);
        delete[] m_errorBuffer;
        throw;
    }
}

CHttpBase::~CHttpBase() {
    curl_easy_cleanup(m_handle);
    delete[] m_errorBuffer;
}

void CHttpBase::setURL(const String& url) {
    String codePage = tessel::toCodePage(url);
    m_url = url->isNull() ? std::string()
                         : std::string(reinterpret_cast<const char*>(codePage->getData()),
                                       size_t(codePage->getByteLength()));
    setOption(m_handle, __LINE__, CURLOPT_URL, m_url.c_str());
    // Once on TLS, a redirect never leads back to plain HTTP.
    bool secure = m_url.size() >= 6 && strncasecmp(m_url.c_str(), "https:", 6) == 0;
    setOption(m_handle, __LINE__, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
}

void CHttpBase::setVerifyPeer(bool on) {
    if (!on)
        throw tessel::CInvalidArgError(u"on", u"CHttpBase::setVerifyPeer", this);
    setOption(m_handle, __LINE__, CURLOPT_SSL_VERIFYPEER, 1L);
}

void CHttpBase::setCancelSignal(tessel::ISignal* cancel) {
    m_cancel = cancel;
}

void CHttpBase::perform() {
    setOption(m_handle, __LINE__, CURLOPT_WRITEDATA, static_cast<void*>(this));
    setOption(m_handle, __LINE__, CURLOPT_WRITEFUNCTION, &CHttpBase::bodyCallback);
    setOption(m_handle, __LINE__, CURLOPT_HEADERDATA, static_cast<void*>(this));
    setOption(m_handle, __LINE__, CURLOPT_HEADERFUNCTION, &CHttpBase::headerCallback);
    m_failure = nullptr;
    m_headerBytes = 0;
    m_errorBuffer[0] = 0;
    CURLcode result = curl_easy_perform(m_handle);
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    checkCurl(__LINE__, kSource, result);
    long code = 0;
    checkCurl(__LINE__, kSource, curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &code));
    m_responseCode = int32_t(code);
}

String CHttpBase::getHeader(const String& name) {
    for (const auto& [fieldName, value] : m_responseFields) {
        if (fieldName->equalsNoCase(name))
            return value;
    }
    return String();
}

int32_t CHttpBase::getResponseCode() {
    return m_responseCode;
}

bool CHttpBase::splitHeaderLine(const char* line, size_t length, String& name, String& value) {
    const void* colon = std::memchr(line, ':', length);
    if (!colon)
        return false;
    size_t nameLength = size_t(static_cast<const char*>(colon) - line);
    size_t start = nameLength + 1;
    while (start < length && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    size_t end = length;
    for (int i = 0; i < 2 && end > start && (line[end - 1] == '\r' || line[end - 1] == '\n'); ++i)
        --end;
    name = tessel::fromUTF8(line, int32_t(nameLength));
    value = tessel::fromUTF8(line + start, int32_t(end - start));
    return true;
}

size_t CHttpBase::bodyCallback(char* data, size_t size, size_t count, void* self) {
    auto* base = static_cast<CHttpBase*>(self);
    const size_t length = size * count;
    try {
        return base->onData(reinterpret_cast<const uint8_t*>(data), int32_t(length)) ? length : 0;
    } catch (...) {
        if (!base->m_failure)
            base->m_failure = std::current_exception();
        return 0;
    }
}

size_t CHttpBase::headerCallback(char* data, size_t size, size_t count, void* self) {
    auto* base = static_cast<CHttpBase*>(self);
    const size_t length = size * count;
    try {
        base->m_headerBytes += int64_t(length);
        if (base->m_headerBytes > kMaxHeaderBytes)
            throw CCurlError(String("The response header is too large"));
        String name, value;
        if (splitHeaderLine(data, length, name, value))
            base->m_responseFields.emplace_back(name, value);
        return length;
    } catch (...) {
        if (!base->m_failure)
            base->m_failure = std::current_exception();
        return 0;
    }
}

int CHttpBase::progressCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* base = static_cast<CHttpBase*>(self);
    return base->m_cancel && base->m_cancel->isSet() ? 1 : 0;
}

} // namespace curl
