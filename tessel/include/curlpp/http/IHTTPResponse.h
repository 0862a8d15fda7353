#pragma once

#include "curlpp/http/IHTTPHeader.h"
#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace curlpp::http {

// What receives a response: its body piece by piece, then its header, then the end.
class IHTTPResponse : public virtual tessel::IBase {
public:
    virtual void setHeader(IHTTPHeader* header) = 0;
    virtual tessel::P<IHTTPHeader> getHeader() = 0;
    virtual tessel::String getBodyText() = 0;
    // Takes `size` bytes of the body; answers how many it took.
    virtual int write(const void* bytes, int size) = 0;
    // Called after the whole body arrived; a failure here fails the request.
    virtual void finish() = 0;
};

} // namespace curlpp::http
