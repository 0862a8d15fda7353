#pragma once

#include "tessel/CMimeType.h"
#include "tessel/IBase.h"
#include "tessel/P.h"

#include <cstdint>
#include <utility>

namespace tessel {

class IURI;

// Where a preview picture of an item can be fetched, its pixel size and its type.
class IThumbnail : public virtual IBase {
public:
    virtual P<IURI> getURI() = 0;
    // Width first.
    virtual std::pair<int32_t, int32_t> getSize() = 0;
    virtual CMimeType getMimeType() = 0;
};

} // namespace tessel
