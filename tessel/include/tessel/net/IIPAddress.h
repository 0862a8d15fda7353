#pragma once

#include "tessel/String.h"
#include "tessel/net/INetAddress.h"

#include <cstdint>

namespace tessel::net {

// An IPv4 address in host byte order, the first dotted part in the high byte.
class IIPAddress : public virtual INetAddress {
public:
    // Reads a dotted address, stores and returns it; CParseError for any other text.
    virtual uint32_t parse(const String& text) = 0;
    virtual void setIP(uint32_t ip) = 0;
    virtual uint32_t getIP() = 0;
};

} // namespace tessel::net
