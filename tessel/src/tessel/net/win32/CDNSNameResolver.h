#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/net/INetNameResolver.h"

#include <string>

namespace tessel::net::win32 {

// Resolves "dns:name" URIs (the name is the path; no host, query or fragment) to the
// first IPv4 address the system's resolver gives. Lookups run on a thread of the
// thread manager; the synchronous forms wait for them. A failed lookup keeps the
// getaddrinfo code.
class CDNSNameResolver : public CObject, public virtual INetNameResolver {
public:
    class CResolution;

    CDNSNameResolver();

    // Null when the lookup fails.
    P<INetAddress> tryResolve(const IURI& uri) override;
    // CSocketError with the resolver's code (0 when it gave no IPv4 address) when the
    // lookup fails.
    P<INetAddress> resolve(const IURI& uri) override;
    P<INetNameResolution> tryResolveAsync(const IURI& uri) override;
    P<INetNameResolution> resolveAsync(const IURI& uri) override;

    // The name as the system's resolver takes it: ASCII names as they are, others in their
    // IDNA form (from UTF-8, whatever the locale). 0, or the getaddrinfo code of the failure.
    static int toLookupName(const std::string& name, std::string& lookupName);

private:
    // Null for a URI that is not the resolver's.
    P<CResolution> startResolution(const IURI& uri);
    P<CResolution> checkedResolution(const IURI& uri);

    P<IMutex> m_mutex;
};

} // namespace tessel::net::win32
