#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace curl {

// Takes the blocks of a download as they arrive.
class IDownloadListener : public virtual tessel::IBase {
public:
    // `total` is the announced length or -1; `speed` in bytes a second. False stops the
    // transfer.
    virtual bool onData(const uint8_t* data, int32_t size, int64_t downloaded, int64_t total, double speed) = 0;
};

} // namespace curl
