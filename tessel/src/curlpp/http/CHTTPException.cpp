#include "curlpp/http/CHTTPException.h"

namespace curlpp::http {

CHTTPException::CHTTPException(int code, const tessel::String& message, const tessel::String& name)
    : CException(message, name), m_code(code) {}

} // namespace curlpp::http
