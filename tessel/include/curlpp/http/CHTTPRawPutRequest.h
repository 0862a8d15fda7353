#pragma once

#include "curlpp/http/CHTTPRawPostRequest.h"

namespace curlpp::http {

class CHTTPRawPutRequest : public CHTTPRawRequest {
public:
    CHTTPRawPutRequest(const tessel::IURI* url, tessel::IInStream* body, const tessel::String& contentType);
};

} // namespace curlpp::http
