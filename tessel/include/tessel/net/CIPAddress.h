#pragma once

#include "tessel/CObject.h"
#include "tessel/net/IIPAddress.h"

namespace tessel::net {

class CIPAddress : public CObject, public virtual IIPAddress {
public:
    explicit CIPAddress(uint32_t ip = 0);

    P<INetAddress> clone() override;
    // Any IP address of the same value, a TCP address included: only the addresses count.
    bool equals(INetAddress* other) override;
    uint32_t parse(const String& text) override;
    void setIP(uint32_t ip) override;
    uint32_t getIP() override;
    // The dotted form, as 10.0.0.1.
    String toString() override;

    // Reads "a.b.c.d", each part 0 to 255 and nothing after the last.
    static uint32_t parseIP(const String& text);
    static String formatIP(uint32_t ip);

private:
    uint32_t m_ip;
};

} // namespace tessel::net
