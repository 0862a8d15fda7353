#pragma once

#include "tessel/CObject.h"
#include "tessel/IGUID.h"
#include "tessel/String.h"

namespace tessel::win32 {

// A GUID of 16 bytes in the Windows layout, made by libuuid.
class CGUID : public CObject, public virtual IGUID {
public:
    // A new random GUID.
    CGUID();
    // The GUID a text names: a leading "{" and a trailing "}" are dropped, the rest is
    // the 8-4-4-4-12 hexadecimal form in either case. Failures raise CException named
    // "OS Error" with the message "Error create GUID".
    explicit CGUID(const String& text);

    Bytes getBytes() const override;

private:
    Bytes m_bytes{};
};

} // namespace tessel::win32
