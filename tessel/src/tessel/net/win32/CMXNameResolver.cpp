#include "tessel/net/win32/CMXNameResolver.h"

#include "tessel/IString.h"

namespace tessel::net::win32 {

CMXNameResolver::CMXNameResolver() : CDnsQueryResolver(u"dns-mx", TYPE_MX) {}

} // namespace tessel::net::win32
