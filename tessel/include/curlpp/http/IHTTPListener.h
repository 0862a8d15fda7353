#pragma once

#include "tessel/IBase.h"
#include "tessel/IURI.h"

#include <cstdint>

namespace curlpp::http {

// Follows the redirects, the reached URL and the progress of a client's transfers.
class IHTTPListener : public virtual tessel::IBase {
public:
    // A 302 to `target`; false stops asking the listeners after this one.
    virtual bool onRedirect(tessel::IURI* target) = 0;
    virtual void onUrl(tessel::IURI* url) = 0;
    // False cancels the transfer.
    virtual bool onProgress(bool upload, int64_t total, int64_t transferred, int64_t bytesPerSecond) = 0;
};

} // namespace curlpp::http
