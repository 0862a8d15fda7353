#pragma once

#include "tessel/CObject.h"
#include "tessel/net/INetNameResolver.h"

namespace tessel::net {

// Resolves "tcp" and "udp" URIs: the host goes to the process's resolver manager as a
// "dns" name; a "tcp" URI gives the TCP address with the URI's port (-1 without one), a
// "udp" URI gives null. Other schemes: null from the try forms, else
// CURITypeNotSupportedError.
class CTCPUDPNameResolver : public CObject, public virtual INetNameResolver {
public:
    class CResolution;

    P<INetAddress> tryResolve(const IURI& uri) override;
    P<INetAddress> resolve(const IURI& uri) override;
    P<INetNameResolution> tryResolveAsync(const IURI& uri) override;
    P<INetNameResolution> resolveAsync(const IURI& uri) override;
};

} // namespace tessel::net
