#pragma once

#include "tessel/CObject.h"
#include "tessel/net/ITCPAddress.h"

namespace tessel::net {

class CTCPAddress : public CObject, public virtual ITCPAddress {
public:
    CTCPAddress(IIPAddress* ip, int32_t port);
    explicit CTCPAddress(uint32_t ip = 0, int32_t port = -1);

    P<INetAddress> clone() override;
    // Only another TCP address with the same value and port.
    bool equals(INetAddress* other) override;
    uint32_t parse(const String& text) override;
    void setIP(uint32_t ip) override;
    uint32_t getIP() override;
    void setPort(int32_t port) override;
    int32_t getPort() override;
    // The dotted form, followed by ":" and the port unless the port is -1.
    String toString() override;

private:
    uint32_t m_ip;
    int32_t m_port;
};

} // namespace tessel::net
