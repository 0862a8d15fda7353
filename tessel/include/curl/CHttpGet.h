#pragma once

#include "curl/CHttpBase.h"

#include <string>

namespace curl {

// Collects a whole answer as text.
class CHttpGet : public CHttpBase {
public:
    // Bodies beyond this size end the transfer with an error.
    static constexpr int64_t kMaxBodyBytes = int64_t(64) << 20;

    explicit CHttpGet(const tessel::String& url);

    // The body so far, decoded from UTF-8.
    tessel::String getText();

protected:
    bool onData(const uint8_t* data, int32_t size) override;

private:
    std::string m_bytes;
};

} // namespace curl
