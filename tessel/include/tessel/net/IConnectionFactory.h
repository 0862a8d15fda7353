#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/net/IConnection.h"
#include "tessel/net/INetAddress.h"

#include <cstdint>

namespace tessel::net {

// Opens network connections to the addresses it serves. The options are passed on
// unchanged; no factory of the library reads them.
class IConnectionFactory : public virtual IBase {
public:
    // Null when the address is not the factory's kind.
    virtual P<IConnection> tryCreateConnection(INetAddress* address, int32_t options, bool flag) = 0;
    // As the try form, with an error where it gives null.
    virtual P<IConnection> createConnection(INetAddress* address, int32_t options, bool flag) = 0;
};

} // namespace tessel::net
