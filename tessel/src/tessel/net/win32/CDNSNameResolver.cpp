#include "tessel/net/win32/CDNSNameResolver.h"

#include "tessel/CMutexLock.h"
#include "tessel/CURIError.h"
#include "tessel/ISignalFactory.h"
#include "tessel/IString.h"
#include "tessel/IThreadManager.h"
#include "tessel/net/CIPAddress.h"
#include "tessel/net/win32/CSocketError.h"
#include "tessel/net/win32/CWSAStartup.h"
#include "tessel/stringConv.h"

#include <arpa/inet.h>
#include <idn2.h>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>

namespace tessel::net::win32 {

namespace {

std::string toUTF8Name(const String& text) {
    const String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

bool isServed(const IURI& uri) {
    return uri.isScheme(u"dns") && uri.hasPath() && !uri.getPath()->isEmpty() && !uri.hasHost() && !uri.hasQuery() &&
           !uri.hasFragment();
}

} // namespace

// One lookup on its own thread. The thread holds the resolution until it ends, so a
// caller may drop it at any time; a cancelled lookup's answer is thrown away.
class CDNSNameResolver::CResolution : public CObject, public virtual INetNameResolution {
public:
    CResolution(CDNSNameResolver* resolver, const IURI& uri)
        : m_resolver(resolver), m_uri(uri.clone()), m_name(toUTF8Name(uri.getPath())), m_mutex(createMutex()),
          m_done(getSignalFactory()->createSignal()) {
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
    void lookup() {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_IDN;
        addrinfo* found = nullptr;
        std::string name;
        int code = CDNSNameResolver::toLookupName(m_name, name);
        if (code == 0)
            code = getaddrinfo(name.c_str(), nullptr, &hints, &found);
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

int CDNSNameResolver::toLookupName(const std::string& name, std::string& lookupName) {
    // A name with a zero byte in it would be cut short and name another host.
    if (name.empty() || name.find('\0') != std::string::npos)
        return EAI_NONAME;
    bool ascii = true;
    for (char c : name)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        lookupName = name;
        return 0;
    }
    // The resolver's own conversion reads the process locale's encoding; ours reads UTF-8.
    char* converted = nullptr;
    if (idn2_lookup_u8(reinterpret_cast<const uint8_t*>(name.c_str()), reinterpret_cast<uint8_t**>(&converted),
                       IDN2_NONTRANSITIONAL) != IDN2_OK)
        return EAI_IDN_ENCODE;
    lookupName = converted;
    idn2_free(converted);
    return 0;
}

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
            u"The network name could not be resolved to an address because the naming scheme is not supported.", &uri);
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
