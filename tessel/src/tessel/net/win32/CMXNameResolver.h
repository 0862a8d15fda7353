#pragma once

#include "tessel/net/win32/CDnsQueryResolver.h"

namespace tessel::net::win32 {

// Resolves "dns-mx:domain" to the address of the domain's first mail exchanger in the
// answer; the preferences are not looked at.
class CMXNameResolver : public CDnsQueryResolver {
public:
    CMXNameResolver();
};

} // namespace tessel::net::win32
