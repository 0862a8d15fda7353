#pragma once

#include "curlpp/ICURLBase.h"
#include "tessel/CObject.h"
#include "tessel/String.h"

#include <curl/curl.h>

#include <cstdint>

namespace curlpp {

// The owner of one easy handle and of the buffer in which libcurl describes its last failure.
class CURLBase : public tessel::CObject, public virtual ICURLBase {
public:
    // Sets libcurl up once per process; CURLException when the handle cannot be made.
    CURLBase();
    ~CURLBase() override;
    CURLBase(const CURLBase&) = delete;
    CURLBase& operator=(const CURLBase&) = delete;

    // Every option back to libcurl's defaults; the handle and the error buffer stay.
    virtual void reset();
    CURL* getHandle() override;
    // What libcurl wrote about its last failure.
    tessel::String getErrorText();
    // The text as UTF-8 with every byte but letters, digits and "-._~" percent-escaped.
    tessel::String escape(const tessel::String& text);

protected:
    char m_errorBuffer[CURL_ERROR_SIZE];

private:
    CURL* m_handle = nullptr;
};

// The text of a libcurl result code.
tessel::String curlCodeText(CURLcode code);
// The text of a form result code 0 to 7; any other code raises CException
// "Unknown CURLFORMCode (<code>)".
tessel::String formCodeText(int code);
// As CURLBase::escape, without a handle.
tessel::String escape(const tessel::String& text);
// libcurl's floating-point transfer figures as integers, truncated toward zero; false
// (and `out` untouched) beyond the range of int64_t.
bool doubleToInt64(double value, int64_t& out);

} // namespace curlpp
