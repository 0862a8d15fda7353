#pragma once

#include "curlpp/http/CHTTPBaseRequest.h"
#include "tessel/IInStream.h"

namespace curlpp::http {

// A request whose body is a stream of the given content type; the client announces the
// stream's size as "Content-Length".
class CHTTPRawRequest : public CHTTPBaseRequest {
public:
    tessel::P<tessel::IURI> getURL() override;
    void apply(IHTTPClient* client) override;

protected:
    // method: 1 POST, 2 PUT.
    CHTTPRawRequest(const tessel::IURI* url, tessel::IInStream* body, const tessel::String& contentType, int method);

private:
    tessel::P<tessel::IURI> m_url;
    tessel::P<tessel::IInStream> m_body;
    tessel::String m_contentType;
    int m_method;
};

class CHTTPRawPostRequest : public CHTTPRawRequest {
public:
    CHTTPRawPostRequest(const tessel::IURI* url, tessel::IInStream* body, const tessel::String& contentType);
};

} // namespace curlpp::http
