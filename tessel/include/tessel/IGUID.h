#pragma once

#include "tessel/IBase.h"

#include <array>
#include <cstdint>

namespace tessel {

// A GUID value. Its 16 bytes are in the Windows layout: the first three fields
// (4, 2 and 2 bytes) little-endian, the last 8 bytes as written.
class IGUID : public virtual IBase {
public:
    using Bytes = std::array<uint8_t, 16>;

    virtual Bytes getBytes() const = 0;
};

} // namespace tessel
