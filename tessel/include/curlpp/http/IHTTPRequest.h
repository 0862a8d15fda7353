#pragma once

#include "tessel/IBase.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace curlpp::http {

class IHTTPClient;

// A request puts its URL, method, headers and fields into the client that performs it.
class IHTTPRequest : public virtual tessel::IBase {
public:
    virtual tessel::P<tessel::IURI> getURL() = 0;
    virtual void setHeader(const tessel::String& name, const tessel::String& value) = 0;
    virtual void apply(IHTTPClient* client) = 0;
};

} // namespace curlpp::http
