#include "tessel/net/win32/CSocketError.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <cerrno>

namespace tessel::net::win32 {

String CSocketError::messageFor(int code) {
    const char16_t* text;
    switch (code) {
    case ENETRESET:
        text = u"The connection was closed due to a network failure (code=%CODE%).";
        break;
    case ECONNABORTED:
        text = u"The connection was closed due to a timeout or protocol failure (code=%CODE%).";
        break;
    case ECONNRESET:
        text = u"The connection was closed by the remote host (code=%CODE%).";
        break;
    case ETIMEDOUT:
        text = u"The connection timed out (code=%CODE%).";
        break;
    case ECONNREFUSED:
        text = u"Connection refused by the remote side (code=%CODE%).";
        break;
    case EHOSTDOWN:
        text = u"The remote host is not available (code=%CODE%).";
        break;
    case EHOSTUNREACH:
        text = u"No route to remote host (code=%CODE%).";
        break;
    default:
        text = u"Network socket error (code=%CODE%).";
        break;
    }
    return String(text)->replace(String(u"%CODE%"), intToString(code));
}

CSocketError::CSocketError(int code) : CError(messageFor(code)), m_code(code) {}

} // namespace tessel::net::win32
