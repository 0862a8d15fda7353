#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/IString.h"
#include "tessel/String.h"

#include <array>
#include <cstdint>

namespace tessel {

// A GUID value. Its 16 bytes are in the Windows layout: the first three fields
// (4, 2 and 2 bytes) little-endian, the last 8 bytes as written.
class IGUID : public virtual IBase {
public:
    using Bytes = std::array<uint8_t, 16>;

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, 38 characters.
    virtual String toText() = 0;
    // The same 16 bytes; another kind of object raises CCastError.
    virtual bool equals(IGUID* other) = 0;
    // A new GUID for a text as the GUID factory reads it, or none.
    virtual P<IGUID> parse(const String& text) = 0;
    virtual Bytes getBytes() const = 0;
};

} // namespace tessel
