#pragma once

#include "curlpp/http/CHTTPBaseResponse.h"
#include "tessel/IIOStream.h"

namespace curlpp::http {

// A response whose body goes into a stream: the caller's, or one in memory.
class CHTTPResponse : public CHTTPBaseResponse {
public:
    // Without a stream the body is collected in memory.
    explicit CHTTPResponse(tessel::IIOStream* body = nullptr);
    ~CHTTPResponse() override;

    tessel::String getBodyText() override;
    int write(const void* bytes, int size) override;
    void finish() override;

    tessel::P<tessel::IIOStream> getBodyStream();
    // True when the body is collected in memory, so the client caps its size.
    bool isInMemory() const { return m_inMemory; }

private:
    tessel::P<tessel::IIOStream> m_body;
    bool m_inMemory = false;
};

} // namespace curlpp::http
