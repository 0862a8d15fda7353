#pragma once

#include "tessel/CObject.h"
#include "tessel/IGUID.h"
#include "tessel/String.h"
#include "tessel/win32/IWin32GUID.h"

namespace tessel::win32 {

// A GUID of 16 bytes in the Windows layout, made by libuuid. Never changes.
class CGUID : public CObject, public virtual IGUID, public virtual IWin32GUID {
public:
    // A new random GUID.
    CGUID();
    // The GUID a text names: a leading "{" and a trailing "}" are dropped, the rest is
    // the 8-4-4-4-12 hexadecimal form in either case. Failures raise CException named
    // "OS Error" with the message "Error create GUID".
    explicit CGUID(const String& text);

    String toText() override;
    bool equals(IGUID* other) override;
    P<IGUID> parse(const String& text) override;
    Bytes getBytes() const override;
    void getGUID(GUID& out) override;

private:
    Bytes m_bytes{};
};

} // namespace tessel::win32
