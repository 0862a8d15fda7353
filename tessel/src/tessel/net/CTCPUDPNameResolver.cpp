#include "tessel/net/CTCPUDPNameResolver.h"

#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/cast.h"
#include "tessel/net/CTCPAddress.h"
#include "tessel/net/INetNameResolverManager.h"

namespace tessel::net {

namespace {

bool isTCP(const IURI& uri) {
    return uri.isScheme(u"tcp");
}

bool isServed(const IURI& uri) {
    return isTCP(uri) || uri.isScheme(u"udp");
}

// The host of a "tcp" or "udp" URI as the name of a "dns" URI.
CURI dnsURI(const IURI& uri) {
    return CURI(u"dns", uri.getHost(), String(), String(), String(), String(), String());
}

P<INetAddress> tcpAddress(INetAddress* host, const IURI& uri) {
    if (!host || !isTCP(uri))
        return nullptr;
    return make<CTCPAddress>(checkedCast<IIPAddress>(host), uri.getPort());
}

} // namespace

class CTCPUDPNameResolver::CResolution : public CObject, public virtual INetNameResolution {
public:
    CResolution(const IURI& uri, const P<INetNameResolution>& inner) : m_uri(uri.clone()), m_inner(inner) {}

    P<IURI> getURI() override { return m_uri; }
    bool isFinished() override { return m_inner->isFinished(); }
    void wait() override { m_inner->wait(); }
    void cancel() override { m_inner->cancel(); }
    P<INetAddress> getAddress() override {
        if (!m_address)
            m_address = tcpAddress(m_inner->getAddress(), *m_uri);
        return m_address;
    }

private:
    P<IURI> m_uri;
    P<INetNameResolution> m_inner;
    P<INetAddress> m_address;
};

P<INetAddress> CTCPUDPNameResolver::tryResolve(const IURI& uri) {
    if (!isServed(uri))
        return nullptr;
    P<INetAddress> host = getNetNameResolverManager()->tryResolve(dnsURI(uri));
    return tcpAddress(host, uri);
}

P<INetAddress> CTCPUDPNameResolver::resolve(const IURI& uri) {
    if (!isServed(uri))
        throw CURITypeNotSupportedError(&uri);
    P<INetAddress> host = getNetNameResolverManager()->resolve(dnsURI(uri));
    return tcpAddress(host, uri);
}

P<INetNameResolution> CTCPUDPNameResolver::tryResolveAsync(const IURI& uri) {
    if (!isServed(uri))
        return nullptr;
    P<INetNameResolution> inner = getNetNameResolverManager()->tryResolveAsync(dnsURI(uri));
    if (!inner)
        return nullptr;
    return make<CResolution>(uri, inner);
}

P<INetNameResolution> CTCPUDPNameResolver::resolveAsync(const IURI& uri) {
    if (!isServed(uri))
        throw CURITypeNotSupportedError(&uri);
    return make<CResolution>(uri, getNetNameResolverManager()->resolveAsync(dnsURI(uri)));
}

} // namespace tessel::net
