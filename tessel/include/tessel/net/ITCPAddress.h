#pragma once

#include "tessel/net/IIPAddress.h"

#include <cstdint>

namespace tessel::net {

// An IPv4 address with a TCP port; -1 stands for no port.
class ITCPAddress : public virtual IIPAddress {
public:
    virtual void setPort(int32_t port) = 0;
    virtual int32_t getPort() = 0;
};

} // namespace tessel::net
