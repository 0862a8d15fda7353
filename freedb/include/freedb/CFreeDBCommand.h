#pragma once

#include "tessel/CException.h"
#include "tessel/CObject.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/net/CHTTPRequest.h"
#include "tessel/net/CHTTPResponse.h"
#include "tessel/net/IConnection.h"
#include "tessel/net/INetAddress.h"
#include "tessel/net/INetNameResolution.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace freedb {

class IFreeDBHandler;

// The proxy of the user's connection: a host (empty for none), a port and the hosts that
// bypass it, as wildcard patterns or "<local>".
struct SProxySettings {
    std::string host;
    int32_t port = 0;
    std::vector<std::string> bypass;

    // From the two texts of a proxy configuration: "scheme=host:port" or "host:port"
    // entries separated by ";", and bypass patterns separated by ";". An http entry wins,
    // otherwise the last entry without a scheme; a missing port is 80.
    static SProxySettings parse(const std::string& proxyList, const std::string& bypassList);
    // The two texts from http_proxy/HTTP_PROXY and no_proxy/NO_PROXY; false without a proxy.
    static bool environmentTexts(std::string& proxyList, std::string& bypassList);
    static SProxySettings fromEnvironment();
    bool bypasses(const std::string& host) const;
};

// "artist / title" split at the first " / "; without it the artist is empty.
void splitArtistTitle(const tessel::String& text, tessel::String& artist, tessel::String& title);

// One CDDB command as an HTTP POST on a connection of its own. The owner calls work again
// and again; no call blocks and none throws: failures end the command with an error text.
class CFreeDBCommand : public tessel::CObject {
public:
    ~CFreeDBCommand() override;
    CFreeDBCommand(const CFreeDBCommand&) = delete;
    CFreeDBCommand& operator=(const CFreeDBCommand&) = delete;

    void work();
    bool isFinished() const { return m_step == 5; }
    // 0 resolve, 1 wait for the address, 2 connect, 3 send, 4 receive, 5 finished.
    int32_t getStep() const { return m_step; }
    virtual void cancel();

    // Hands a whole reply to the parser, as work does once the response is complete. The
    // command is finished afterwards. Failures are handled as in work.
    void acceptReply(const std::string& reply);

    const std::string& getRequestBody() const { return m_body; }
    const std::string& getProxyHost() const { return m_proxy.host; }
    int32_t getProxyPort() const { return m_proxy.port; }

    // Process-wide settings: how long a connection may take to be made, and how long the
    // server may stay silent, before the command gives up (30 s each).
    static void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds idle);
    // The server used when a command gets no server URI.
    static void setDefaultServerHost(const tessel::String& host);
    static tessel::String getDefaultServerHost();
    // Replies beyond this size are refused as invalid.
    static constexpr size_t kMaxReplySize = 1024 * 1024;

protected:
    CFreeDBCommand(const tessel::String& clientName, const tessel::String& clientVersion, IFreeDBHandler* handler,
                   tessel::IURI* server);

    virtual void parseReply() = 0;
    virtual void setError(const tessel::String& text) = 0;
    void setRequestBody(const std::string& body);
    // The client's hello and protocol level, the end of every body.
    std::string helloPart() const;

    // The reply as received (UTF-8).
    std::string m_reply;
    IFreeDBHandler* m_handler;

private:
    void startResolve();
    void checkResolve();
    void connect();
    void sendRequest();
    void receiveReply();
    void fail(const tessel::CException& error);
    void end();
    bool timedOut(std::chrono::milliseconds limit) const;
    void touch();

    tessel::P<tessel::net::CHTTPRequest> m_request;
    tessel::P<tessel::net::CHTTPResponse> m_response;
    tessel::P<tessel::net::INetNameResolution> m_resolution;
    tessel::P<tessel::net::INetAddress> m_address;
    tessel::P<tessel::net::IConnection> m_connection;
    std::string m_body;
    size_t m_sent = 0;
    std::string m_serverHost;
    int32_t m_serverPort = 80;
    tessel::String m_clientName;
    tessel::String m_clientVersion;
    SProxySettings m_proxy;
    int32_t m_step = 0;
    std::chrono::steady_clock::time_point m_since;
};

} // namespace freedb
