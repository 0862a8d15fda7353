#pragma once

#include "curlpp/http/IHTTPResponse.h"
#include "tessel/CObject.h"

namespace curlpp::http {

// Keeps the header; subclasses take the body.
class CHTTPBaseResponse : public tessel::CObject, public virtual IHTTPResponse {
public:
    void setHeader(IHTTPHeader* header) override;
    tessel::P<IHTTPHeader> getHeader() override;

private:
    tessel::P<IHTTPHeader> m_header;
};

} // namespace curlpp::http
