#pragma once

#include "tessel/CException.h"

#include <curl/curl.h>

namespace curl {

// A failed libcurl call of the download client, named "Curl error".
class CCurlError : public tessel::CError {
public:
    explicit CCurlError(const tessel::String& message);
};

// Nothing for CURLE_OK; otherwise CCurlError with libcurl's text, " in line ", the line and
// " of " the source named by `file`.
void checkCurl(int32_t line, const char* file, CURLcode code);

} // namespace curl
