#include "tessel/net/win32/CDnsQueryResolver.h"

#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/ISignalFactory.h"
#include "tessel/IString.h"
#include "tessel/IThreadManager.h"
#include "tessel/cast.h"
#include "tessel/net/CIPAddress.h"
#include "tessel/net/ITCPAddress.h"
#include "tessel/stringConv.h"

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <exception>
#include <resolv.h>
#include <string>
#include <vector>

namespace tessel::net::win32 {

// One DNS query. An asynchronous one runs on its own thread, which holds the resolution
// until it ends; its result does not change once the done signal is set.
class CDnsQueryResolver::CResolution : public CObject, public virtual INetNameResolution {
public:
    CResolution(uint16_t recordType, const IURI& uri, bool async, const std::optional<sockaddr_in>& nameServer)
        : m_uri(make<CURI>(uri)), m_recordType(recordType), m_async(async), m_nameServer(nameServer),
          m_done(getSignalFactory()->createSignal()) {
        m_done->reset();
    }

    void start() {
        if (!m_async) {
            lookup();
            return;
        }
        SThreadStart start;
        start.owner = PFrail<IBase>(static_cast<INetNameResolution*>(this), true);
        start.routine = [this] { lookup(); };
        m_thread = getThreadManager()->createThread(start);
    }

    P<IURI> getURI() override { return m_uri; }
    bool isFinished() override { return m_done->isSet(); }
    void wait() override { m_done->wait(-1); }
    // A running query cannot be interrupted: this waits for its end.
    void cancel() override { wait(); }
    P<INetAddress> getAddress() override {
        if (!m_done->isSet())
            throw CError(u"CDnsQueryResolver::CResolution has not finished its name resolution yet");
        if (m_error)
            std::rethrow_exception(m_error);
        return m_address;
    }

private:
    [[noreturn]] void throwNotResolved() {
        throw CURIError(u"Could not resolve uri \"%URI%\" in CDnsQueryResolver", m_uri.get());
    }

    static std::string utf8Name(const String& text) {
        const String utf8 = toUTF8(text);
        return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
    }

    // The answer to the query, or the error.
    std::vector<unsigned char> query(const std::string& name) {
        // A name with a zero byte in it would be cut short and name another domain.
        if (name.empty() || name.find('\0') != std::string::npos)
            throwNotResolved();
        struct __res_state state {};
        if (res_ninit(&state) != 0)
            throwNotResolved();
        if (m_nameServer) {
            state.nsaddr_list[0] = *m_nameServer;
            state.nscount = 1;
        }
        std::vector<unsigned char> answer(NS_MAXMSG);
        const int length = res_nquery(&state, name.c_str(), ns_c_in, m_recordType, answer.data(), int(answer.size()));
        res_nclose(&state);
        if (length < 0)
            throwNotResolved();
        answer.resize(size_t(length));
        return answer;
    }

    P<INetAddress> addressOf(const std::vector<unsigned char>& answer) {
        ns_msg message;
        if (ns_initparse(answer.data(), int(answer.size()), &message) < 0)
            throwNotResolved();
        // Aliases may come ahead of the records asked for; only those of the asked type count.
        const int count = ns_msg_count(message, ns_s_an);
        for (int i = 0; i < count; ++i) {
            ns_rr record;
            if (ns_parserr(&message, ns_s_an, i, &record) < 0)
                throwNotResolved();
            if (ns_rr_type(record) != m_recordType || ns_rr_class(record) != ns_c_in)
                continue;
            const unsigned char* data = ns_rr_rdata(record);
            if (m_recordType == TYPE_A) {
                if (ns_rr_rdlen(record) != 4)
                    continue;
                return make<CIPAddress>(uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 |
                                        uint32_t(data[3]));
            }
            if (ns_rr_rdlen(record) < 3)
                continue;
            char exchanger[NS_MAXDNAME];
            if (ns_name_uncompress(ns_msg_base(message), ns_msg_end(message), data + 2, exchanger, sizeof exchanger) <
                0)
                throwNotResolved();
            if (exchanger[0] == 0)
                return nullptr;
            const CURI target(u"dns-a", fromUTF8(exchanger), String(), String(), String(), String(), String());
            P<CResolution> inner = make<CResolution>(TYPE_A, target, false, m_nameServer);
            inner->start();
            return inner->getAddress();
        }
        return nullptr;
    }

    void lookup() {
        try {
            if (m_recordType != TYPE_A && m_recordType != TYPE_MX)
                throw CError(u"type is not implemented for CDnsQueryResolver");
            m_address = addressOf(query(utf8Name(m_uri->getPath())));
        } catch (const CException&) {
            m_error = std::current_exception();
        } catch (...) {
            m_error = std::make_exception_ptr(CError(u"unknown error during address resolution in CDnsQueryResolver"));
        }
        m_done->set();
    }

    P<CURI> m_uri;
    uint16_t m_recordType;
    bool m_async;
    std::optional<sockaddr_in> m_nameServer;
    P<ISignal> m_done;
    P<INetAddress> m_address;
    std::exception_ptr m_error;
    P<IThread> m_thread;
};

CDnsQueryResolver::CDnsQueryResolver(const String& scheme, uint16_t recordType)
    : m_scheme(scheme), m_recordType(recordType) {}

bool CDnsQueryResolver::isServed(const IURI& uri) const {
    return uri.getScheme() == m_scheme;
}

void CDnsQueryResolver::throwInvalid() const {
    throw CError(u"invalid uri for CDnsQueryResolver");
}

P<INetNameResolution> CDnsQueryResolver::tryResolveAsync(const IURI& uri) {
    if (!isServed(uri))
        return nullptr;
    P<CResolution> resolution = make<CResolution>(m_recordType, uri, true, m_nameServer);
    resolution->start();
    return resolution;
}

P<INetNameResolution> CDnsQueryResolver::resolveAsync(const IURI& uri) {
    if (!isServed(uri))
        throwInvalid();
    return tryResolveAsync(uri);
}

P<INetAddress> CDnsQueryResolver::resolve(const IURI& uri) {
    if (!isServed(uri))
        throwInvalid();
    P<CResolution> resolution = make<CResolution>(m_recordType, uri, false, m_nameServer);
    resolution->start();
    return resolution->getAddress();
}

P<INetAddress> CDnsQueryResolver::tryResolve(const IURI& uri) {
    if (!isServed(uri))
        return nullptr;
    try {
        return resolve(uri);
    } catch (...) {
        return nullptr;
    }
}

void CDnsQueryResolver::setNameServer(INetAddress* server) {
    ITCPAddress* address = checkedCast<ITCPAddress>(server);
    if (!address) {
        m_nameServer.reset();
        return;
    }
    sockaddr_in entry{};
    entry.sin_family = AF_INET;
    entry.sin_addr.s_addr = htonl(address->getIP());
    entry.sin_port = htons(uint16_t(address->getPort()));
    m_nameServer = entry;
}

} // namespace tessel::net::win32
