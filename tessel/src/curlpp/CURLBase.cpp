#include "curlpp/CURLBase.h"

#include "curlpp/CCURLInitializer.h"
#include "curlpp/CURLException.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/CMutexLock.h"
#include "tessel/stringConv.h"
#include "tessel/stringOperators.h"

namespace curlpp {

using tessel::P;
using tessel::String;

CURLException::CURLException(int code, const String& message, const String& name)
    : CException(message, name), m_code(code) {}

P<tessel::CException> CURLException::clone() const {
    return tessel::make<CURLException>(*this);
}

CCURLInitializer::CCURLInitializer() : m_mutex(tessel::createMutex()) {}

CCURLInitializer::~CCURLInitializer() {
    if (m_initialized)
        curl_global_cleanup();
}

P<CCURLInitializer>& CCURLInitializer::getInstance() {
    static char key;
    return tessel::CGlobalObjFactory::access<CCURLInitializer>(&key, &tessel::createDefault<CCURLInitializer>);
}

void CCURLInitializer::initialize() {
    tessel::CMutexLock lock(m_mutex);
    if (m_initialized)
        return;
    m_initialized = true;
    // A failure shows later, as transfers that fail.
    curl_global_init(CURL_GLOBAL_ALL);
}

bool CCURLInitializer::isInitialized() {
    tessel::CMutexLock lock(m_mutex);
    return m_initialized;
}

CURLBase::CURLBase() {
    {
        P<CCURLInitializer> initializer = CCURLInitializer::getInstance();
        initializer->initialize();
    }
    m_errorBuffer[0] = 0;
    m_handle = curl_easy_init();
    if (!m_handle)
        throw CURLException(CURLE_FAILED_INIT, "Failed to initilize Curl");
    CURLcode result = curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_errorBuffer);
    if (result != CURLE_OK) {
        curl_easy_cleanup(m_handle);
        m_handle = nullptr;
        throw CURLException(result, curlCodeText(result));
    }
}

CURLBase::~CURLBase() {
    if (m_handle)
        curl_easy_cleanup(m_handle);
}

void CURLBase::reset() {
    // The error buffer is an option too; it stays with the handle.
    curl_easy_reset(m_handle);
    m_errorBuffer[0] = 0;
    curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_errorBuffer);
}

CURL* CURLBase::getHandle() {
    return m_handle;
}

String CURLBase::getErrorText() {
    return tessel::fromCodePage(m_errorBuffer);
}

namespace {

String escapeWith(CURL* handle, const String& text) {
    String utf8 = tessel::toUTF8(text);
    int32_t length = text->isNull() ? 0 : utf8->getByteLength();
    const char* bytes = text->isNull() ? "" : reinterpret_cast<const char*>(utf8->getData());
    char* escaped = curl_easy_escape(handle, bytes, length);
    if (!escaped)
        throw CURLException(CURLE_OUT_OF_MEMORY, curlCodeText(CURLE_OUT_OF_MEMORY));
    String result = tessel::fromUTF8(escaped);
    curl_free(escaped);
    return result;
}

} // namespace

String CURLBase::escape(const String& text) {
    return escapeWith(m_handle, text);
}

String escape(const String& text) {
    // libcurl ignores the handle here; none is needed.
    return escapeWith(nullptr, text);
}

bool doubleToInt64(double value, int64_t& out) {
    // The largest double below 2^63.
    constexpr double kLimit = 9223372036854774784.0;
    if (!(value <= kLimit && value >= -kLimit))
        return false;
    out = int64_t(value);
    return true;
}

String curlCodeText(CURLcode code) {
    return tessel::fromCodePage(curl_easy_strerror(code));
}

String formCodeText(int code) {
    static const char16_t* const texts[] = {u"OK",         u"Memory",     u"Option Twice",  u"NULL",
                                            u"Unknown option", u"Incomplete", u"Illegal array", u"Disable"};
    if (code < 0 || code > 7)
        throw tessel::CException(String::concat("Unknown CURLFORMCode (", tessel::intToString(code)) + u")");
    return tessel::fromWChar(texts[code]);
}

} // namespace curlpp
