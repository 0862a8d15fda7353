#pragma once

#include "tessel/CObject.h"
#include "tessel/CURI.h"
#include "tessel/CValueList.h"
#include "tessel/IOutStream.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>
#include <vector>

namespace tessel::net {

// Writes one HTTP/1.1 request onto an output stream the caller opened: the request line and
// the fields in Latin-1, then the body as the caller writes it. Nothing is added on its own:
// "Host", "Content-Length" and "Connection" are the caller's fields. Every step works
// blocking (the stream takes everything) or not (it takes what it can; call again).
class CHTTPRequest : public CObject {
public:
    CHTTPRequest(const String& method, const IURI* uri, IOutStream* out);
    ~CHTTPRequest() override;
    CHTTPRequest(const CHTTPRequest&) = delete;
    CHTTPRequest& operator=(const CHTTPRequest&) = delete;

    // These three start the exchange anew: the header is built and sent again.
    void setMethod(const String& method);
    void setURI(const IURI* uri);
    void setOutStream(IOutStream* out);

    // A null value removes the field. Fields set once the header is built are not sent.
    void setHeader(const String& name, const String& value);
    String getHeader(const String& name) const;

    // True once the whole header is on the stream.
    bool sendHeader(bool blocking);
    // Body bytes, behind the header; the count the stream took (0 while the header is not
    // completely sent).
    int32_t write(const void* data, int32_t size, bool blocking);
    // Completes the header if needed; true once the request is finished.
    bool finish(bool blocking);

    int32_t getBodyBytesSent() const { return m_bodyBytesSent; }

private:
    void restart();
    void buildHeader();

    String m_method;
    P<CURI> m_uri;
    P<IOutStream> m_out;
    String m_version;
    P<CValueList> m_headers;
    std::vector<String> m_fieldOrder;
    std::vector<uint8_t> m_headerBlock;
    // 0 not built, 1 being sent, 2 header sent, 3 finished.
    int32_t m_state = 0;
    int32_t m_headerBytesSent = 0;
    int32_t m_bodyBytesSent = 0;
};

} // namespace tessel::net
