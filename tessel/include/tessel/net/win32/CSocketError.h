#pragma once

#include "tessel/CException.h"

namespace tessel::net::win32 {

// A failed socket call or name lookup. The code is the errno value of the call (a
// getaddrinfo code for lookups); the message is chosen by it.
class CSocketError : public CError {
public:
    explicit CSocketError(int code);

    int getCode() const { return m_code; }
    // The message for a code: "... (code=N)."
    static String messageFor(int code);

private:
    int m_code;
};

} // namespace tessel::net::win32
