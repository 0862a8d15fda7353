#include "curl/CHttpDownload.h"

#include "curl/CCurlError.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

namespace curl {

using tessel::String;

namespace {

constexpr const char* kSource = "curl/src/curl/CHttpDownload";

} // namespace

CHttpDownload::CHttpDownload(const String& url, IDownloadListener* listener, bool owning)
    : m_listeners(tessel::make<tessel::TFrailArray<IDownloadListener>>()) {
    setURL(url);
    if (listener)
        m_listeners->add(listener, owning);
}

CHttpDownload::~CHttpDownload() = default;

void CHttpDownload::addListener(IDownloadListener* listener, bool owning) {
    m_listeners->add(listener, owning);
}

int64_t CHttpDownload::readLength(const String& value) {
    // Only progress totals use it, so the digits are taken as they come; unsigned
    // arithmetic keeps an overlong value defined.
    String codePage = tessel::toCodePage(value);
    uint64_t length = 0;
    const uint8_t* bytes = codePage->getData();
    for (int32_t i = 0; i < codePage->getByteLength(); ++i)
        length = length * 10 + uint64_t(int64_t(bytes[i]) - '0');
    return int64_t(length);
}

bool CHttpDownload::onData(const uint8_t* data, int32_t size) {
    if (!m_lengthKnown) {
        String field = getHeader(String("Content-Length"));
        m_contentLength = field->isNull() ? -1 : readLength(field);
        m_lengthKnown = true;
    }
    curl_off_t downloaded = 0;
    checkCurl(__LINE__, kSource, curl_easy_getinfo(getHandle(), CURLINFO_SIZE_DOWNLOAD_T, &downloaded));
    curl_off_t speed = 0;
    checkCurl(__LINE__, kSource, curl_easy_getinfo(getHandle(), CURLINFO_SPEED_DOWNLOAD_T, &speed));
    // No counted references here: a listener may be an object that is being destroyed
    // and waits for this transfer to end.
    bool goOn = true;
    for (int32_t i = 0; i < m_listeners->getCount(); ++i) {
        if (IDownloadListener* listener = m_listeners->get(i))
            goOn = listener->onData(data, size, int64_t(downloaded), m_contentLength, double(speed)) && goOn;
    }
    return goOn;
}

} // namespace curl
