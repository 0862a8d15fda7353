#pragma once

#include "tessel/CObject.h"
#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/net/INetNameResolver.h"

#include <cstdint>
#include <netinet/in.h>
#include <optional>

namespace tessel::net::win32 {

// Resolves URIs of one scheme by asking the DNS for one record type of the name in the
// URI's path: an A record gives its address; an MX record gives the address of its mail
// exchanger, found through an A query. A failed lookup is kept and raised by the
// resolution's getAddress.
class CDnsQueryResolver : public CObject, public virtual INetNameResolver {
public:
    class CResolution;

    static constexpr uint16_t TYPE_A = 1;
    static constexpr uint16_t TYPE_MX = 15;

    CDnsQueryResolver(const String& scheme, uint16_t recordType);

    // CError "invalid uri for CDnsQueryResolver" for another scheme (the try form: null);
    // failures of the lookup pass on (the try form: null).
    P<INetAddress> tryResolve(const IURI& uri) override;
    P<INetAddress> resolve(const IURI& uri) override;
    P<INetNameResolution> tryResolveAsync(const IURI& uri) override;
    P<INetNameResolution> resolveAsync(const IURI& uri) override;

    // Asks this server in place of the system's configured ones; for tests with a local
    // server. The address must be a TCP address with a port.
    void setNameServer(INetAddress* server);

private:
    bool isServed(const IURI& uri) const;
    [[noreturn]] void throwInvalid() const;

    String m_scheme;
    uint16_t m_recordType;
    std::optional<sockaddr_in> m_nameServer;
};

} // namespace tessel::net::win32
