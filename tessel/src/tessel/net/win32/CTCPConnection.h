#pragma once

#include "tessel/net/win32/CSocketConnection.h"

namespace tessel::net::win32 {

// A TCP connection; its addresses are read from the socket when it is made, so the
// remote address stays null while the connect was still in progress then.
class CTCPConnection : public CSocketConnection {
public:
    explicit CTCPConnection(CSocket* socket);
};

} // namespace tessel::net::win32
