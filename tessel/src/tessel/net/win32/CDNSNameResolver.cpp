#include "tessel/net/win32/CDNSNameResolver.h"

#include "tessel/CMutexLock.h"
#include "tessel/CURIError.h"
#include "tessel/IString.h"
#include "tessel/ISignalFactory.h"
#include "tessel/IThreadManager.h"
#include "tessel/net/CIPAddress.h"
#include "tessel/net/win32/CSocketError.h"
#include "tessel/net/win32/CWSAStartup.h"
#include "tessel/stringConv.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>

namespace tessel::net::win32 {

namespace {

bool isServed(const IURI& uri) {
    return uri.isScheme(u"dns") && uri.hasPath() && !uri.getPath()->isEmpty() && !uri.hasHost() &&
           !uri.hasQuery() && !uri.hasFragment();
}

} // namespace

// One lookup on its own thread. The thread holds the resolution until it ends, so a
// caller may drop it at any time; a cancelled lookup's answer is thrown away.
class CDNSNameResolver::CResolution : public CObject, public virtual INetNameResolution {
public:
    CResolution(CDNSNameResolver* resolver, const IURI& uri)
        : m_resolver(resolver), m_uri(uri.clone()), m_name(utf8Name(uri.getPath())),
          m_mutex(createMutex()), m_done(getSignalFactory()->createSignal()) {
        getWSAStartup();
    }

    void start() {
        SThreadStart start;
        start.owner = PFrail<IBase>(static_cast<INetNameResolution*>(this), true);
        start.routine = [this] { lookup(); };
        m_thread = getThreadManager()->createThread(start);
    }

    P<IURI> getURI() override { return m_uri; }
    bool isFinished() override { return m_done->isSet(); }
    void wait() override { m_done->wait(-1); }
    P<INetAddress> getAddress() override {
        CMutexLock lock(m_mutex);
        return m_address;
    }
    void cancel() override {
        CMutexLock lock(m_mutex);
        if (!m_done->isSet()) {
            m_cancelled = true;
            m_done->set();
        }
    }
    int getErrorCode() {
        CMutexLock lock(m_mutex);
        return m_errorCode;
    }

private:
    static std::string utf8Name(const String& text) {
        const String utf8 = toUTF8(text);
        return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
    }

    void lookup() {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        // Names outside ASCII are looked up in their IDNA form.
        hints.ai_flags = AI_IDN;
        addrinfo* found = nullptr;
        // A name with a zero byte in it would be cut short and name another host.
        const int code = m_name.find('\0') != std::string::npos ? EAI_NONAME
                                                                 : getaddrinfo(m_name.c_str(), nullptr, &hints, &found);
        P<INetAddress> address;
        if (code == 0) {
            for (addrinfo* entry = found; entry; entry = entry->ai_next) {
                if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
                    const auto* ip = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
                    address = make<CIPAddress>(ntohl(ip->sin_addr.s_addr));
                    break;
                }
            }
            freeaddrinfo(found);
        }
        CMutexLock lock(m_mutex);
        if (m_cancelled)
            return;
        m_errorCode = code;
        m_address = address;
        m_done->set();
    }

    P<CDNSNameResolver> m_resolver;
    P<IURI> m_uri;
    std::string m_name;
    P<IMutex> m_mutex;
    P<ISignal> m_done;
    P<IThread> m_thread;
    P<INetAddress> m_address;
    int m_errorCode = 0;
    bool m_cancelled = false;
};

CDNSNameResolver::CDNSNameResolver() : m_mutex(createMutex()) {}

P<CDNSNameResolver::CResolution> CDNSNameResolver::startResolution(const IURI& uri) {
    if (!isServed(uri))
        return nullptr;
    CMutexLock lock(m_mutex);
    P<CResolution> resolution = make<CResolution>(this, uri);
    resolution->start();
    return resolution;
}

P<INetNameResolution> CDNSNameResolver::tryResolveAsync(const IURI& uri) {
    return startResolution(uri);
}

P<CDNSNameResolver::CResolution> CDNSNameResolver::checkedResolution(const IURI& uri) {
    P<CResolution> resolution = startResolution(uri);
    if (!resolution)
        throw CURIError(
            u"The network name could not be resolved to an address because the naming scheme is not supported.",
            &uri);
    return resolution;
}

P<INetNameResolution> CDNSNameResolver::resolveAsync(const IURI& uri) {
    return checkedResolution(uri);
}

P<INetAddress> CDNSNameResolver::resolve(const IURI& uri) {
    P<CResolution> resolution = checkedResolution(uri);
    resolution->wait();
    P<INetAddress> address = resolution->getAddress();
    if (!address)
        throw CSocketError(resolution->getErrorCode());
    return address;
}

P<INetAddress> CDNSNameResolver::tryResolve(const IURI& uri) {
    P<CResolution> resolution = startResolution(uri);
    if (!resolution)
        return nullptr;
    resolution->wait();
    return resolution->getAddress();
}

} // namespace tessel::net::win32
