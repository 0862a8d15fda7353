#include "curlpp/http/CHTTPClient.h"

#include "../textBytes.h"
#include "curlpp/CURLException.h"
#include "curlpp/http/CHTTPException.h"
#include "curlpp/http/CHTTPInStream.h"
#include "curlpp/http/CHTTPResponse.h"
#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/CURI.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/IString.h"
#include "tessel/byteText.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"
#include "tessel/stringOperators.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace curlpp::http {

using tessel::P;
using tessel::String;

namespace {

constexpr int kPostMixError = 34; // CURLE_HTTP_POST_ERROR

static_assert(sizeof(curl_off_t) == sizeof(long));

bool hasLineBreakOrNul(const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

template <class T> void setOrThrow(CURL* handle, CURLoption option, T value) {
    CURLcode result = curl_easy_setopt(handle, option, value);
    if (result != CURLE_OK)
        throw CURLException(result, curlCodeText(result));
}

} // namespace

IHTTPClient::IHTTPClient() : m_callbackMutex(tessel::createMutex()) {}

void IHTTPClient::addProgressCallback(ProgressCallback callback) {
    tessel::CMutexLock lock(m_callbackMutex);
    m_progressCallbacks.push_back(std::move(callback));
}

void IHTTPClient::setNotifyAll(bool notifyAll) {
    tessel::CMutexLock lock(m_callbackMutex);
    m_notifyAll = notifyAll;
}

bool IHTTPClient::notifyProgressCallbacks(int64_t& total, int64_t& transferred, int64_t& bytesPerSecond) {
    tessel::CMutexLock lock(m_callbackMutex);
    bool goOn = true;
    for (ProgressCallback& callback : m_progressCallbacks) {
        goOn = callback(total, transferred, bytesPerSecond);
        if (!m_notifyAll)
            break;
    }
    return goOn;
}

CHTTPClient::CHTTPClient()
    : m_header(tessel::make<CHTTPHeader>()), m_listeners(tessel::make<tessel::TFrailArray<IHTTPListener>>()) {}

CHTTPClient::~CHTTPClient() {
    cleanUp();
}

P<CHTTPClient> createHttpClient() {
    return tessel::make<CHTTPClient>();
}

void CHTTPClient::setOption(CURLoption option, long value) {
    setOrThrow(getHandle(), option, value);
}

void CHTTPClient::setOption(CURLoption option, const char* value) {
    setOrThrow(getHandle(), option, value);
}

void CHTTPClient::setOption(CURLoption option, void* value) {
    setOrThrow(getHandle(), option, value);
}

void CHTTPClient::setUserAgent(const String& agent) {
    setOption(CURLOPT_USERAGENT, codePageBytes(agent).c_str());
    addHeader("User-Agent", agent);
}

void CHTTPClient::setMethod(int method) {
    switch (method) {
    case 1:
        setOption(CURLOPT_POST, 1L);
        break;
    case 2:
        // HTTP's upload is a PUT.
        setOption(CURLOPT_UPLOAD, 1L);
        break;
    case 3:
        setOption(CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    default:
        setOption(CURLOPT_HTTPGET, 1L);
        break;
    }
}

void CHTTPClient::setProxy(const tessel::IURI* proxy) {
    if (!proxy || proxy->isEmpty()) {
        m_proxy = nullptr;
        return;
    }
    for (const char* scheme : {"http", "https", "socks4", "socks4a", "socks5", "socks5h"}) {
        if (proxy->isScheme(scheme)) {
            m_proxy = proxy->clone();
            return;
        }
    }
    m_proxy = tessel::make<tessel::CURI>(String("http"), proxy->getPath(), proxy->getHost(), proxy->getPortText(),
                                         proxy->getUserInfo(), proxy->getQuery(), proxy->getFragment());
}

P<tessel::IURI> CHTTPClient::getProxy() {
    return m_proxy;
}

void CHTTPClient::addPostField(const String& name, const String& value) {
    m_postFields.emplace_back(name, value);
}

void CHTTPClient::addFormField(const String& name, const String& value) {
    m_formFields.emplace_back(name, value);
}

void CHTTPClient::addHeader(const String& name, const String& value) {
    // A line break would let the text add header lines of its own.
    if (hasLineBreakOrNul(utf8Bytes(name)))
        throw tessel::CInvalidArgError(u"name", u"IHTTPClient::addHeader", this);
    if (hasLineBreakOrNul(utf8Bytes(value)))
        throw tessel::CInvalidArgError(u"value", u"IHTTPClient::addHeader", this);
    m_headers.emplace_back(name, value);
}

void CHTTPClient::addFormFile(tessel::IBase* stream, const String& fieldName, const String& fileName,
                              const tessel::CMimeType& mimeType) {
    if (!tessel::queryCast<tessel::IInStream>(stream) || !tessel::queryCast<tessel::IStreamBase>(stream))
        throw tessel::CInvalidArgError(u"stream", u"IHTTPClient::addFormFile", this);
    tessel::CMimeType type(mimeType);
    m_formFiles.push_back({stream, fieldName, fileName, type.isEmpty() ? String() : type.toString()});
}

void CHTTPClient::setBodyStream(tessel::IInStream* stream) {
    m_bodyStream = stream;
    if (!stream)
        return;
    int64_t size = stream->getSize();
    // A stream of unknown size goes out in chunks.
    if (size < 0)
        return;
    addHeader("Content-Length", tessel::int64ToString(size));
    setOption(CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
}

void CHTTPClient::setURL(const tessel::IURI* url) {
    if (!url)
        throw tessel::CInvalidArgError(u"url", u"IHTTPClient::setURL", this);
    // Characters beyond ASCII go out as escaped UTF-8.
    m_url = utf8Bytes(url->toASCIIString());
    setOption(CURLOPT_URL, m_url.c_str());
}

P<tessel::IURI> CHTTPClient::getEffectiveURL() {
    char* url = nullptr;
    CURLcode result = curl_easy_getinfo(getHandle(), CURLINFO_EFFECTIVE_URL, &url);
    if (result != CURLE_OK)
        throw CURLException(result, curlCodeText(result));
    return tessel::make<tessel::CURI>(tessel::fromCodePage(url ? url : ""));
}

void CHTTPClient::setCommonOptions() {
    setOption(CURLOPT_PROTOCOLS_STR, "http,https");
    if (m_proxy)
        setOption(CURLOPT_PROXY, utf8Bytes(m_proxy->toASCIIString()).c_str());
    setOrThrow(getHandle(), CURLOPT_HEADERDATA, static_cast<void*>(this));
    setOrThrow(getHandle(), CURLOPT_HEADERFUNCTION, &CHTTPClient::headerCallback);
    setOrThrow(getHandle(), CURLOPT_WRITEDATA, static_cast<void*>(this));
    setOrThrow(getHandle(), CURLOPT_WRITEFUNCTION, &CHTTPClient::writeCallback);
    setOrThrow(getHandle(), CURLOPT_READDATA, static_cast<void*>(nullptr));
    setOrThrow(getHandle(), CURLOPT_READFUNCTION, &CHTTPClient::readCallback);
    setOption(CURLOPT_SSL_VERIFYPEER, 1L);
    setOption(CURLOPT_SSL_VERIFYHOST, 2L);
    setOption(CURLOPT_FOLLOWLOCATION, 1L);
    setOption(CURLOPT_MAXREDIRS, 10L);
    setOption(CURLOPT_CONNECTTIMEOUT, 30L);
    // A transfer below one byte a second for a minute has stalled.
    setOption(CURLOPT_LOW_SPEED_LIMIT, 1L);
    setOption(CURLOPT_LOW_SPEED_TIME, 60L);
    setOption(CURLOPT_NOSIGNAL, 1L);
    setOption(CURLOPT_NOPROGRESS, 0L);
    setOrThrow(getHandle(), CURLOPT_XFERINFOFUNCTION, &CHTTPClient::progressCallback);
    setOrThrow(getHandle(), CURLOPT_XFERINFODATA, static_cast<void*>(this));
    setOption(CURLOPT_ACCEPT_ENCODING, "gzip, deflate, identity");
}

void CHTTPClient::buildRequest() {
    if (!m_postFields.empty() && !m_formFields.empty())
        throw CURLException(kPostMixError, "It is not allowed to mix PostData and FormData");

    // Once on TLS, a redirect never leads back to plain HTTP.
    bool secure = m_url.size() >= 6 && strncasecmp(m_url.c_str(), "https:", 6) == 0;
    setOption(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");

    for (const auto& [name, value] : m_headers) {
        std::string line = codePageBytes(name) + ": " + codePageBytes(value);
        curl_slist* list = curl_slist_append(m_headerList, line.c_str());
        if (!list)
            throw CURLException(CURLE_OUT_OF_MEMORY, curlCodeText(CURLE_OUT_OF_MEMORY));
        m_headerList = list;
    }
    if (m_headerList)
        setOrThrow(getHandle(), CURLOPT_HTTPHEADER, m_headerList);

    if (!m_postFields.empty()) {
        std::string joined;
        for (const auto& [name, value] : m_postFields) {
            if (!joined.empty())
                joined += '&';
            joined += utf8Bytes(name) + "=" + utf8Bytes(value);
        }
        setOption(CURLOPT_COPYPOSTFIELDS, joined.c_str());
    }

    if (!m_formFields.empty() || !m_formFiles.empty()) {
        auto check = [](CURLcode result) {
            if (result != CURLE_OK)
                throw CURLException(result, curlCodeText(result), "curlpp.curl.form.exception");
        };
        m_mime = curl_mime_init(getHandle());
        if (!m_mime)
            check(CURLE_OUT_OF_MEMORY);
        for (const auto& [name, value] : m_formFields) {
            curl_mimepart* part = curl_mime_addpart(m_mime);
            if (!part)
                check(CURLE_OUT_OF_MEMORY);
            check(curl_mime_name(part, codePageBytes(name).c_str()));
            check(curl_mime_data(part, codePageBytes(value).c_str(), CURL_ZERO_TERMINATED));
        }
        for (const FormFile& file : m_formFiles) {
            auto wrapper = std::make_unique<StreamWrapper>();
            wrapper->client = this;
            wrapper->stream = file.stream;
            wrapper->source = file.stream;
            curl_off_t size = tessel::queryCast<tessel::IStreamBase>(file.stream.get())->getSize();
            curl_mimepart* part = curl_mime_addpart(m_mime);
            if (!part)
                check(CURLE_OUT_OF_MEMORY);
            check(curl_mime_name(part, codePageBytes(file.fieldName).c_str()));
            check(curl_mime_filename(part, codePageBytes(file.fileName).c_str()));
            if (!file.mimeType->isEmpty())
                check(curl_mime_type(part, codePageBytes(file.mimeType).c_str()));
            check(curl_mime_data_cb(part, size < 0 ? -1 : size, &CHTTPClient::readCallback, &CHTTPClient::seekCallback,
                                    nullptr, wrapper.get()));
            m_wrappers.push_back(std::move(wrapper));
        }
    }

    if (m_bodyStream) {
        auto wrapper = std::make_unique<StreamWrapper>();
        wrapper->client = this;
        wrapper->stream = tessel::make<CHTTPInStream>(m_bodyStream);
        wrapper->source = m_bodyStream;
        setOrThrow(getHandle(), CURLOPT_READDATA, static_cast<void*>(wrapper.get()));
        // Without the sizes libcurl would announce chunks beside the Content-Length field: a
        // stream set before the transfer lost its upload size in the reset, and a POST takes
        // its length from the post size.
        int64_t size = m_bodyStream->getSize();
        if (size >= 0)
            setOption(CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
        if (m_postFields.empty() && !m_mime && size >= 0)
            setOption(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(size));
        setOrThrow(getHandle(), CURLOPT_SEEKFUNCTION, &CHTTPClient::seekCallback);
        setOrThrow(getHandle(), CURLOPT_SEEKDATA, static_cast<void*>(wrapper.get()));
        m_wrappers.push_back(std::move(wrapper));
    }

    if (m_mime)
        setOrThrow(getHandle(), CURLOPT_MIMEPOST, m_mime);
}

void CHTTPClient::cleanUp() noexcept {
    CURL* handle = getHandle();
    if (m_headerList) {
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
        curl_slist_free_all(m_headerList);
        m_headerList = nullptr;
    }
    if (m_mime) {
        curl_easy_setopt(handle, CURLOPT_MIMEPOST, static_cast<curl_mime*>(nullptr));
        curl_mime_free(m_mime);
        m_mime = nullptr;
    }
    curl_easy_setopt(handle, CURLOPT_READDATA, static_cast<void*>(nullptr));
    curl_easy_setopt(handle, CURLOPT_SEEKDATA, static_cast<void*>(nullptr));
    m_wrappers.clear();
    m_headers.clear();
    m_postFields.clear();
    m_formFields.clear();
    m_formFiles.clear();
}

void CHTTPClient::keepFailure(std::exception_ptr failure) {
    if (!m_failure)
        m_failure = failure;
}

int CHTTPClient::execute(IHTTPRequest* request, IHTTPResponse* response) {
    if (!request)
        throw tessel::CInvalidArgError(u"request", u"IHTTPClient::execute", this);
    if (!response)
        throw tessel::CInvalidArgError(u"response", u"IHTTPClient::execute", this);
    reset();
    m_failure = nullptr;
    m_url.clear();
    m_bodyBytes = 0;
    m_headerBytes = 0;
    try {
        m_header = tessel::make<CHTTPHeader>();
        setCommonOptions();
        m_request = request;
        request->apply(this);
        buildRequest();
        m_response = response;
        auto* memoryResponse = dynamic_cast<CHTTPResponse*>(response);
        m_capBody = memoryResponse && memoryResponse->isInMemory();
        if (m_capBody)
            setOption(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxMemoryBodySize));

        CURLcode result = curl_easy_perform(getHandle());
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
        if (result != CURLE_OK) {
            String details = getErrorText();
            throw CURLException(result, details->isEmpty() ? curlCodeText(result) : details, curlCodeText(result));
        }

        response->setHeader(m_header);
        try {
            response->finish();
        } catch (const tessel::CException& error) {
            String body = response->getBodyText();
            // Whole pages and tokens do not belong in messages that may be logged.
            if (body->getLength() > 1024)
                body = body->slice(0, 1024);
            String message = tessel::joinString(error.getMessage(), tessel::fromWChar(u"\n"));
            throw CHTTPException(m_header->getStatusCode(), tessel::joinString(message, body), error.getName());
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();

    P<tessel::IURI> url = getEffectiveURL();
    for (const P<IHTTPListener>& listener : listenersInOrder())
        listener->onUrl(url);
    return m_header->getStatusCode();
}

P<IHTTPResponse> CHTTPClient::execute(IHTTPRequest* request) {
    P<IHTTPResponse> response = tessel::make<CHTTPResponse>();
    execute(request, response);
    return response;
}

void CHTTPClient::addWeakListener(IHTTPListener* listener) {
    m_listeners->add(listener, false);
}

void CHTTPClient::addListener(IHTTPListener* listener) {
    m_listeners->add(listener, true);
}

void CHTTPClient::removeListener(IHTTPListener* listener) {
    m_listeners->remove(listener);
}

void CHTTPClient::setBasicAuthentication(const String& user, const String& password) {
    std::string credentials = utf8Bytes(user) + ":" + utf8Bytes(password);
    String encoded =
        tessel::encodeBase64(reinterpret_cast<const unsigned char*>(credentials.data()), int(credentials.size()));
    addHeader("Authorization", String::concat("Basic ", encoded));
}

std::vector<P<IHTTPListener>> CHTTPClient::listenersInOrder() {
    std::vector<P<IHTTPListener>> listeners;
    for (int32_t i = 0; i < m_listeners->getCount(); ++i) {
        if (IHTTPListener* listener = m_listeners->get(i))
            listeners.emplace_back(listener);
    }
    return listeners;
}

void CHTTPClient::onStatusLine() {
    // libcurl follows every redirect; only a 302 is told to the listeners.
    if (m_header->getStatusCode() == 302) {
        P<tessel::IURI> target = tessel::make<tessel::CURI>(m_header->getField("Location"));
        std::vector<P<IHTTPListener>> listeners = listenersInOrder();
        for (const P<IHTTPListener>& listener : listeners) {
            if (!listener->onRedirect(target))
                break;
        }
        for (const P<IHTTPListener>& listener : listeners)
            listener->onUrl(target);
    }
    m_header = tessel::make<CHTTPHeader>();
}

size_t CHTTPClient::headerCallback(char* data, size_t size, size_t count, void* clientData) {
    auto* client = static_cast<CHTTPClient*>(clientData);
    if (!client)
        return 0;
    size_t length = size * count;
    try {
        client->m_headerBytes += int64_t(length);
        if (client->m_headerBytes > kMaxHeaderBytes)
            throw CURLException(CURLE_RECV_ERROR, "The response header is too large");
        if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0)
            client->onStatusLine();
        client->m_header->parseLine(tessel::fromCodePage(data, int32_t(length)));
    } catch (...) {
        client->keepFailure(std::current_exception());
        return 0;
    }
    return length;
}

size_t CHTTPClient::writeCallback(char* data, size_t size, size_t count, void* clientData) {
    auto* client = static_cast<CHTTPClient*>(clientData);
    if (!client || !client->m_response)
        return 0;
    size_t length = size * count;
    try {
        if (client->m_capBody) {
            client->m_bodyBytes += int64_t(length);
            if (client->m_bodyBytes > kMaxMemoryBodySize)
                throw CURLException(CURLE_FILESIZE_EXCEEDED, curlCodeText(CURLE_FILESIZE_EXCEEDED));
        }
        int written = client->m_response->write(data, int(length));
        return written < 0 ? 0 : size_t(written);
    } catch (...) {
        client->keepFailure(std::current_exception());
        return 0;
    }
}

size_t CHTTPClient::readCallback(char* buffer, size_t size, size_t count, void* wrapperData) {
    auto* wrapper = static_cast<StreamWrapper*>(wrapperData);
    if (!wrapper)
        return 0;
    try {
        auto* stream = tessel::queryCast<tessel::IInStream>(wrapper->stream.get());
        if (!stream)
            throw tessel::CInvalidArgError(u"stream", u"CHTTPClient::readCallback");
        int32_t wanted = int32_t(std::min<size_t>(size * count, INT32_MAX));
        int32_t got = stream->readSome(buffer, wanted);
        // A source with nothing at hand right now is not at its end yet.
        if (got == 0 && wanted > 0 && !stream->isEnd())
            got = stream->read(buffer, wanted);
        if (got < 0)
            throw tessel::CInvalidObjectStateError(u"the upload stream answered a negative count");
        return size_t(got);
    } catch (...) {
        if (wrapper->client)
            wrapper->client->keepFailure(std::current_exception());
        return CURL_READFUNC_ABORT;
    }
}

int CHTTPClient::seekCallback(void* wrapperData, curl_off_t offset, int origin) {
    auto* wrapper = static_cast<StreamWrapper*>(wrapperData);
    if (!wrapper)
        return CURL_SEEKFUNC_CANTSEEK;
    try {
        auto* seekable = tessel::queryCast<tessel::ISeekableInStream>(wrapper->source.get());
        if (!seekable || origin != SEEK_SET)
            return CURL_SEEKFUNC_CANTSEEK;
        seekable->seek(offset);
        return CURL_SEEKFUNC_OK;
    } catch (...) {
        return CURL_SEEKFUNC_FAIL;
    }
}

int CHTTPClient::progressCallback(void* clientData, curl_off_t downloadTotal, curl_off_t downloadNow,
                                  curl_off_t uploadTotal, curl_off_t uploadNow) {
    auto* client = static_cast<CHTTPClient*>(clientData);
    if (!client)
        return 1;
    try {
        if (downloadNow != 0)
            return client->reportProgress(false, downloadTotal, downloadNow, CURLINFO_SPEED_DOWNLOAD_T) ? 0 : 1;
        if (uploadNow > 0)
            return client->reportProgress(true, uploadTotal, uploadNow, CURLINFO_SPEED_UPLOAD_T) ? 0 : 1;
        return 0;
    } catch (...) {
        client->keepFailure(std::current_exception());
        return 1;
    }
}

bool CHTTPClient::reportProgress(bool upload, int64_t total, int64_t now, CURLINFO speedInfo) {
    curl_off_t speedValue = 0;
    CURLcode result = curl_easy_getinfo(getHandle(), speedInfo, &speedValue);
    if (result != CURLE_OK)
        throw CURLException(result, curlCodeText(result));
    int64_t speed = speedValue;
    bool hasCallbacks;
    {
        tessel::CMutexLock lock(m_callbackMutex);
        hasCallbacks = !m_progressCallbacks.empty();
    }
    if (hasCallbacks && !notifyProgressCallbacks(total, now, speed))
        return false;
    for (const P<IHTTPListener>& listener : listenersInOrder()) {
        if (!listener->onProgress(upload, total, now, speed))
            return false;
    }
    return true;
}

} // namespace curlpp::http
