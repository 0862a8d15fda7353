#pragma once

#include "tessel/CException.h"

namespace curlpp {

// A failure of libcurl: its result code (CURLcode), or the code of a refused form part.
class CURLException : public tessel::CException {
public:
    CURLException(int code, const tessel::String& message, const tessel::String& name = "curlpp.curl.exception");

    int getCode() const { return m_code; }
    // Unlike other failures, a copy keeps its code.
    tessel::P<tessel::CException> clone() const override;

private:
    int m_code;
};

} // namespace curlpp
