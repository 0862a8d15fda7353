#pragma once

#include "curlpp/http/CHTTPBaseRequest.h"

#include <utility>
#include <vector>

namespace curlpp::http {

// A POST of name=value fields. Without fields the request stays a GET.
class CHTTPPostRequest : public CHTTPBaseRequest {
public:
    // Keeps a copy of the URL.
    explicit CHTTPPostRequest(const tessel::IURI* url);

    // Fields of one name all go out, in the order added. Values go out as given: callers
    // escape what needs it.
    void addField(const tessel::String& name, const tessel::String& value);

    tessel::P<tessel::IURI> getURL() override;
    void apply(IHTTPClient* client) override;

private:
    tessel::P<tessel::IURI> m_url;
    std::vector<std::pair<tessel::String, tessel::String>> m_fields;
};

} // namespace curlpp::http
