#include "freedb/CFreeDBCommand.h"

#include "freedb/IFreeDBHandler.h"
#include "freedbText.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/net/CTCPAddress.h"
#include "tessel/net/IConnectionManager.h"
#include "tessel/net/IIPAddress.h"
#include "tessel/net/INetNameResolverManager.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <strings.h>
#include <mutex>

namespace freedb {

using tessel::String;

namespace {

std::atomic<int64_t> g_connectTimeoutMs{30000};
std::atomic<int64_t> g_idleTimeoutMs{30000};
std::mutex g_settingsMutex;
std::u16string g_defaultHost = u"gnudb.gnudb.org";

std::vector<std::string> splitEntries(const std::string& text, char separator) {
    std::vector<std::string> entries;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t next = text.find(separator, pos);
        if (next == std::string::npos)
            next = text.size();
        if (next > pos)
            entries.push_back(text.substr(pos, next - pos));
        pos = next + 1;
    }
    return entries;
}

std::string trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

int32_t decimalOrZero(const std::string& text) {
    if (text.empty() || text.size() > 5)
        return 0;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool wildcardMatch(const char* pattern, const char* text) {
    // Iterative matching with one backtrack point: linear in practice, never recursive.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*text) {
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == '?' ||
                   (*pattern && std::tolower(static_cast<unsigned char>(*pattern)) ==
                                    std::tolower(static_cast<unsigned char>(*text)))) {
            ++pattern;
            ++text;
        } else if (star) {
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

const char* environment(const char* lower, const char* upper) {
    const char* value = std::getenv(lower);
    if (!value || !*value)
        value = std::getenv(upper);
    return value && *value ? value : nullptr;
}

} // namespace

SProxySettings SProxySettings::parse(const std::string& proxyList, const std::string& bypassList) {
    SProxySettings settings;
    for (const std::string& entry : splitEntries(proxyList, ';')) {
        std::string scheme, address = entry;
        const size_t equals = entry.find('=');
        const bool hasScheme = equals != std::string::npos;
        if (hasScheme) {
            scheme = entry.substr(0, equals);
            address = entry.substr(equals + 1);
        }
        const bool http = hasScheme && scheme.size() == 4 && strncasecmp(scheme.c_str(), "http", 4) == 0;
        if (hasScheme && !http)
            continue;
        const size_t colon = address.find(':');
        settings.host = address.substr(0, colon);
        settings.port = colon == std::string::npos ? 0 : decimalOrZero(address.substr(colon + 1));
        if (http)
            break;
    }
    if (settings.port == 0)
        settings.port = 80;
    settings.bypass = splitEntries(bypassList, ';');
    return settings;
}

bool SProxySettings::environmentTexts(std::string& proxyList, std::string& bypassList) {
    proxyList.clear();
    bypassList.clear();
    const char* proxy = environment("http_proxy", "HTTP_PROXY");
    if (!proxy)
        return false;
    std::string address = proxy;
    if (const size_t scheme = address.find("://"); scheme != std::string::npos)
        address = address.substr(scheme + 3);
    if (const size_t at = address.rfind('@'); at != std::string::npos)
        address = address.substr(at + 1);
    address = address.substr(0, address.find('/'));
    if (address.empty())
        return false;
    proxyList = "http=" + address;
    if (const char* exceptions = environment("no_proxy", "NO_PROXY")) {
        for (std::string entry : splitEntries(exceptions, ',')) {
            entry = trimmed(entry);
            if (entry.empty())
                continue;
            if (!bypassList.empty())
                bypassList += ';';
            if (entry == "*") {
                bypassList += entry;
                continue;
            }
            if (entry[0] == '.')
                entry = entry.substr(1);
            bypassList += "*." + entry + ";" + entry;
        }
    }
    return true;
}

SProxySettings SProxySettings::fromEnvironment() {
    std::string proxyList, bypassList;
    if (!environmentTexts(proxyList, bypassList))
        return SProxySettings();
    return parse(proxyList, bypassList);
}

bool SProxySettings::bypasses(const std::string& server) const {
    for (const std::string& entry : bypass) {
        if (entry == "<local>" ? server.find('.') == std::string::npos : wildcardMatch(entry.c_str(), server.c_str()))
            return true;
    }
    return false;
}

void splitArtistTitle(const String& text, String& artist, String& title) {
    const std::u16string wide = detail::wideOf(text);
    const size_t at = wide.find(u" / ");
    if (at == std::u16string::npos) {
        artist = String(u"");
        title = detail::stringOf(wide);
        return;
    }
    artist = detail::stringOf(wide.substr(0, at));
    title = detail::stringOf(wide.substr(at + 3));
}

void CFreeDBCommand::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds idle) {
    g_connectTimeoutMs = connect.count();
    g_idleTimeoutMs = idle.count();
}

void CFreeDBCommand::setDefaultServerHost(const String& host) {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_defaultHost = detail::wideOf(host);
}

String CFreeDBCommand::getDefaultServerHost() {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    return detail::stringOf(g_defaultHost);
}

CFreeDBCommand::CFreeDBCommand(const String& clientName, const String& clientVersion, IFreeDBHandler* handler,
                               tessel::IURI* server)
    : m_handler(handler), m_clientName(clientName), m_clientVersion(clientVersion) {
    if (server) {
        m_serverHost = detail::utf8Of(server->getHost());
        m_serverPort = decimalOrZero(detail::utf8Of(server->getPortText()));
        if (m_serverPort == 0)
            m_serverPort = 80;
    } else {
        m_serverHost = detail::utf8Of(getDefaultServerHost());
    }
    m_proxy = SProxySettings::fromEnvironment();
    if (!m_proxy.host.empty() && m_proxy.bypasses(m_serverHost))
        m_proxy.host.clear();
    if (m_proxy.host.empty())
        m_proxy.port = 0;
}

CFreeDBCommand::~CFreeDBCommand() {
    end();
}

std::string CFreeDBCommand::helloPart() const {
    return "&hello=anon+anon+" + detail::utf8Of(m_clientName) + "+" + detail::utf8Of(m_clientVersion) + "&proto=6";
}

void CFreeDBCommand::setRequestBody(const std::string& body) {
    // The body is ASCII by construction; Latin-1 keeps it byte for byte.
    m_body = body;
    m_sent = 0;
}

void CFreeDBCommand::work() {
    if (m_step == 5)
        return;
    try {
        switch (m_step) {
        case 0:
            startResolve();
            break;
        case 1:
            checkResolve();
            break;
        case 2:
            connect();
            break;
        case 3:
            sendRequest();
            break;
        case 4:
            receiveReply();
            break;
        }
    } catch (const tessel::CException& error) {
        fail(error);
    } catch (const std::exception& error) {
        fail(tessel::CError(String(error.what())));
    }
}

void CFreeDBCommand::fail(const tessel::CException& error) {
    if (m_handler) {
        try {
            m_handler->onError(error, String(u"CFreeDBCommand: work"));
        } catch (...) {
            // A handler's own failure must not end the owner's loop.
        }
    }
    end();
    m_step = 5;
    setError(error.getMessage());
}

void CFreeDBCommand::end() {
    if (m_resolution) {
        m_resolution->cancel();
        m_resolution = nullptr;
    }
    if (m_connection) {
        m_connection->close();
        m_connection = nullptr;
    }
    m_response = nullptr;
    m_request = nullptr;
}

void CFreeDBCommand::cancel() {
    if (m_step == 5)
        return;
    end();
    m_step = 5;
    setError(tessel::localize(String(u"freedb.CFreeDBCommand.Cancelled"), String(u"The operation has been aborted")));
}

void CFreeDBCommand::touch() {
    m_since = std::chrono::steady_clock::now();
}

bool CFreeDBCommand::timedOut(std::chrono::milliseconds limit) const {
    if (std::chrono::steady_clock::now() - m_since < limit)
        return false;
    return true;
}

void CFreeDBCommand::startResolve() {
    const std::string host = m_proxy.host.empty() ? m_serverHost : m_proxy.host;
    tessel::P<tessel::IURI> uri = tessel::make<tessel::CURI>(detail::fromUtf8(("dns:" + host).c_str()));
    touch();
    m_resolution = tessel::getNetNameResolverManager()->resolveAsync(*uri);
    m_step = 1;
}

void CFreeDBCommand::checkResolve() {
    if (!m_resolution->isFinished()) {
        if (timedOut(std::chrono::milliseconds(g_connectTimeoutMs.load())))
            throw tessel::CError(timeoutText());
        return;
    }
    m_address = m_resolution->getAddress();
    m_resolution = nullptr;
    if (!m_address) {
        m_step = 5;
        setError(tessel::localize(String(u"freedb.CFreeDBCommand.CannotLocateServer"),
                                  String(u"The internet music database server could not be located.")));
        return;
    }
    m_step = 2;
}

void CFreeDBCommand::connect() {
    const bool proxy = !m_proxy.host.empty();
    const int32_t port = proxy ? m_proxy.port : m_serverPort;
    auto* ip = dynamic_cast<tessel::net::IIPAddress*>(m_address.get());
    if (!ip)
        throw tessel::CError(String(u"Cannot create network connection. The address type is not supported."));
    tessel::P<tessel::net::INetAddress> address = tessel::make<tessel::net::CTCPAddress>(ip, port);
    m_connection = tessel::getConnectionManager()->createConnection(address.get(), 0, true);

    const std::string target =
        proxy ? "http://" + m_serverHost + ":" + std::to_string(m_serverPort) + "/~cddb/cddb.cgi" : "/~cddb/cddb.cgi";
    tessel::P<tessel::IURI> uri = tessel::make<tessel::CURI>(detail::fromUtf8(target.c_str()));
    tessel::P<tessel::IOutStream> out = m_connection->getOutStream();
    if (!out)
        throw tessel::CError(String(u"Cannot create network connection."));
    m_request = tessel::make<tessel::net::CHTTPRequest>(String(u"POST"), uri.get(), out.get());
    const std::string host = (proxy ? m_proxy.host : m_serverHost) + ":" + std::to_string(port);
    m_request->setHeader(String(u"Host"), detail::fromUtf8(host.c_str()));
    m_request->setHeader(String(u"Content-Type"), String(u"application/x-www-form-urlencoded"));
    m_request->setHeader(String(u"Content-Length"), detail::fromUtf8(std::to_string(m_body.size()).c_str()));
    m_request->setHeader(String(u"Connection"), String(u"close"));
    touch();
    m_step = 3;
}

void CFreeDBCommand::sendRequest() {
    if (!m_connection->isConnected()) {
        if (timedOut(std::chrono::milliseconds(g_connectTimeoutMs.load())))
            throw tessel::CError(timeoutText());
        return;
    }
    while (m_sent < m_body.size()) {
        const int32_t taken = m_request->write(m_body.data() + m_sent, int32_t(m_body.size() - m_sent), false);
        if (taken <= 0)
            break;
        m_sent += size_t(taken);
        touch();
    }
    if (m_sent == m_body.size() && m_request->finish(false)) {
        touch();
        m_step = 4;
        return;
    }
    if (timedOut(std::chrono::milliseconds(g_idleTimeoutMs.load())))
        throw tessel::CError(timeoutText());
}

void CFreeDBCommand::receiveReply() {
    if (!m_response) {
        tessel::P<tessel::IInStream> in = m_connection->getInStream();
        if (!in)
            throw tessel::CError(String(u"Cannot read from the network connection."));
        m_response = tessel::make<tessel::net::CHTTPResponse>(in.get());
        m_reply.clear();
    }
    if (!m_response->readHeader(false)) {
        if (timedOut(std::chrono::milliseconds(g_idleTimeoutMs.load())))
            throw tessel::CError(timeoutText());
        return;
    }
    if (!m_response->isSuccess()) {
        String message = String::replaceAll(
            tessel::localize(String(u"freedb.CFreeDBCommand.HTTPErrorResponse"),
                             String(u"The freedb server has answered with an HTTP error response (%MSG%).")),
            String(u"%MSG%"),
            detail::fromUtf8((std::to_string(m_response->getStatusCode()) + " " +
                              detail::utf8Of(m_response->getReasonPhrase()))
                                 .c_str()));
        throw tessel::CError(message);
    }
    char buffer[4096];
    for (;;) {
        const int32_t count = m_response->read(buffer, int32_t(sizeof buffer), false);
        if (count <= 0)
            break;
        touch();
        if (m_reply.size() + size_t(count) > kMaxReplySize) {
            // A reply this large is no CDDB answer; stop reading it.
            end();
            m_step = 5;
            m_reply.clear();
            setError(invalidReplyText());
            return;
        }
        m_reply.append(buffer, size_t(count));
    }
    if (!m_response->isComplete()) {
        if (timedOut(std::chrono::milliseconds(g_idleTimeoutMs.load())))
            throw tessel::CError(timeoutText());
        return;
    }
    end();
    m_step = 5;
    parseReply();
}

void CFreeDBCommand::acceptReply(const std::string& reply) {
    end();
    m_step = 5;
    m_reply = reply.size() > kMaxReplySize ? std::string() : reply;
    if (reply.size() > kMaxReplySize) {
        setError(invalidReplyText());
        return;
    }
    try {
        parseReply();
    } catch (const tessel::CException& error) {
        fail(error);
    }
}

} // namespace freedb
