#include "curl/CHttpGet.h"

#include "curl/CCurlError.h"
#include "tessel/stringConv.h"

namespace curl {

using tessel::String;

CHttpGet::CHttpGet(const String& url) {
    setURL(url);
    checkCurl(__LINE__, "curl/src/curl/CHttpGet", curl_easy_setopt(getHandle(), CURLOPT_MAXFILESIZE_LARGE,
                                                                   curl_off_t(kMaxBodyBytes)));
}

String CHttpGet::getText() {
    // Decoded as a whole, so a character split between two blocks comes out once.
    return tessel::fromUTF8(m_bytes.data(), int32_t(m_bytes.size()));
}

bool CHttpGet::onData(const uint8_t* data, int32_t size) {
    if (int64_t(m_bytes.size()) + size > kMaxBodyBytes)
        throw CCurlError(String("The response body is too large"));
    m_bytes.append(reinterpret_cast<const char*>(data), size_t(size));
    return true;
}

} // namespace curl
