#pragma once

#include "tessel/CObject.h"
#include "tessel/net/IConnectionFactory.h"
#include "tessel/net/ITCPAddress.h"

namespace tessel::net::win32 {

// Opens TCP connections to IPv4 addresses with a port. The connect does not block: the
// connection comes back while the attempt may still run.
class CTCPConnectionFactory : public CObject, public virtual IConnectionFactory {
public:
    // Null for an address that is no TCP address.
    P<IConnection> tryCreateConnection(INetAddress* address, int32_t options, bool flag) override;
    // CCastError for an address that is no TCP address.
    P<IConnection> createConnection(INetAddress* address, int32_t options, bool flag) override;

private:
    P<IConnection> connect(ITCPAddress* address);
};

} // namespace tessel::net::win32
