#pragma once

#include "tessel/CObject.h"
#include "tessel/CValueList.h"
#include "tessel/IInStream.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>
#include <memory>

namespace tessel::net {

// Reads one HTTP/1.1 response from an input stream the caller opened: the header first,
// then the body, plain up to the end of the stream or in chunks. Every step works blocking
// (the stream's waiting read) or not (what has arrived; call again).
class CHTTPResponse : public CObject {
public:
    // The header may not grow beyond this; a peer sending more gets CStreamError.
    static constexpr int32_t kMaxHeaderSize = 64 * 1024;

    explicit CHTTPResponse(IInStream* in);
    ~CHTTPResponse() override;
    CHTTPResponse(const CHTTPResponse&) = delete;
    CHTTPResponse& operator=(const CHTTPResponse&) = delete;

    // True once the header is received and parsed. A stream that ends before raises
    // CStreamError "Incomplete HTTP Header\n" with the bytes received; a malformed status
    // line CParseError.
    bool readHeader(bool blocking);
    // Body bytes; 0 while the header is incomplete and once the body is complete. Malformed
    // chunks raise CParseError.
    int32_t read(void* data, int32_t size, bool blocking);
    // The header is parsed and the body has ended.
    bool isComplete();
    bool isSuccess() const;
    int32_t getStatusCode() const { return m_statusCode; }
    String getReasonPhrase() const { return m_reasonPhrase; }
    String getVersion() const { return m_version; }
    // A received field, whatever the case of the name; fields of one name are joined by ",".
    // The null string when absent.
    String getHeader(const String& name) const;
    P<CValueList> getHeaders() const { return m_headers; }
    bool isChunked() const { return m_chunked; }
    // The size of the header buffer, which grows in steps of 1024 bytes.
    int32_t getBufferCapacity() const { return m_capacity; }

private:
    void growBuffer();
    void parseHeader(int32_t headerLength);
    void parseStatusLine(const char* line, size_t length);
    void parseFieldLines(const char* text, size_t length);
    // True when a chunk-size line was taken (chunkRemaining is set); false when the
    // bytes are not there yet or the body ended.
    bool readChunkLine(bool blocking, bool& again);

    P<IInStream> m_in;
    int32_t m_state = 0;
    std::unique_ptr<uint8_t[]> m_buffer;
    int32_t m_capacity = 1024;
    int32_t m_fill = 0;
    int32_t m_pending = 0;
    bool m_ended = false;
    bool m_chunked = false;
    int32_t m_chunkRemaining = 0;
    String m_version;
    int32_t m_statusCode = 0;
    String m_reasonPhrase;
    P<CValueList> m_headers;
    bool m_firstChunk = true;
};

} // namespace tessel::net
