#pragma once

#include "tessel/CException.h"

namespace curlpp::http {

// A response that its receiver could not take, with the HTTP status. A copy made by
// `clone` is a plain CException without the status.
class CHTTPException : public tessel::CException {
public:
    CHTTPException(int code, const tessel::String& message, const tessel::String& name = tessel::String());

    int getCode() const { return m_code; }

private:
    int m_code;
};

} // namespace curlpp::http
