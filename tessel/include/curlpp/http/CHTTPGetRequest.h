#pragma once

#include "curlpp/http/CHTTPBaseRequest.h"

namespace curlpp::http {

class CHTTPGetRequest : public CHTTPBaseRequest {
public:
    // Keeps a copy of the URL.
    explicit CHTTPGetRequest(const tessel::IURI* url);

    tessel::P<tessel::IURI> getURL() override;
    void apply(IHTTPClient* client) override;

private:
    tessel::P<tessel::IURI> m_url;
};

} // namespace curlpp::http
