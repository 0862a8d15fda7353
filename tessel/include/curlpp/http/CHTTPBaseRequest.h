#pragma once

#include "curlpp/http/IHTTPRequest.h"
#include "tessel/CObject.h"

#include <map>

namespace curlpp::http {

// The request headers, one value a name, handed to the client in the order of the names.
class CHTTPBaseRequest : public tessel::CObject, public virtual IHTTPRequest {
public:
    // Adds the name or replaces its value.
    void setHeader(const tessel::String& name, const tessel::String& value) override;
    void apply(IHTTPClient* client) override;

private:
    struct NameOrder {
        bool operator()(const tessel::String& a, const tessel::String& b) const;
    };
    std::map<tessel::String, tessel::String, NameOrder> m_headers;
};

} // namespace curlpp::http
