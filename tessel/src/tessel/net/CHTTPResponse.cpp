#include "tessel/net/CHTTPResponse.h"

#include "tessel/CException.h"
#include "tessel/CStreamError.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "tessel/stringOperators.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tessel::net {

namespace {

constexpr int32_t kBufferStep = 1024;
// A chunk-size line is refilled to at most this many bytes at a time.
constexpr int32_t kChunkLineBytes = 12;
// Characters that may stand before the CR LF of a chunk-size line.
constexpr int32_t kMaxChunkLineCharacters = 7;

[[noreturn]] void formatError() {
    throw CParseError(u"The response received from the HTTP server does not have the expected format.");
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

String codePageText(std::string_view bytes) {
    return fromCodePage(bytes.data(), int32_t(bytes.size()));
}

int hexValue(uint8_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

CHTTPResponse::CHTTPResponse(IInStream* in)
    : m_in(in), m_buffer(std::make_unique<uint8_t[]>(size_t(kBufferStep) + 1)), m_headers(make<CValueList>(false)) {
    if (!in)
        throw CInvalidArgError(u"in", u"CHTTPResponse::CHTTPResponse");
}

CHTTPResponse::~CHTTPResponse() = default;

void CHTTPResponse::growBuffer() {
    // A header without end would take all memory.
    if (m_capacity >= kMaxHeaderSize)
        throw CStreamError(u"The HTTP header is too large");
    const int32_t capacity = m_capacity + kBufferStep;
    auto buffer = std::make_unique<uint8_t[]>(size_t(capacity) + 1);
    std::memcpy(buffer.get(), m_buffer.get(), size_t(m_fill));
    m_buffer = std::move(buffer);
    m_capacity = capacity;
}

bool CHTTPResponse::readHeader(bool blocking) {
    if (m_state != 0)
        return true;
    if (m_fill == m_capacity)
        growBuffer();
    const int32_t before = m_fill;
    uint8_t* free = m_buffer.get() + m_fill;
    const int32_t room = m_capacity - m_fill;
    const int32_t got = blocking ? m_in->read(free, room) : m_in->readSome(free, room);
    if (got > 0)
        m_fill += std::min(got, room);
    m_buffer[size_t(m_fill)] = 0;

    // The terminator may straddle the bytes read before.
    const int32_t from = std::max(0, before - 3);
    const char* start = reinterpret_cast<const char*>(m_buffer.get());
    const void* found = memmem(start + from, size_t(m_fill - from), "\r\n\r\n", 4);
    if (found) {
        const int32_t headerLength = int32_t(static_cast<const char*>(found) - start) + 4;
        m_pending = m_fill - headerLength;
        parseHeader(headerLength);
    }
    if (m_state == 0 && m_in->isEnd()) {
        String received = codePageText(std::string_view(start, size_t(m_fill)));
        throw CStreamError(String::concat("Incomplete HTTP Header\n", received));
    }
    return m_state > 0;
}

void CHTTPResponse::parseHeader(int32_t headerLength) {
    const char* text = reinterpret_cast<const char*>(m_buffer.get());
    std::string_view header(text, size_t(headerLength));
    const size_t lineEnd = header.find("\r\n");
    parseStatusLine(text, lineEnd);
    parseFieldLines(text + lineEnd + 2, header.size() - lineEnd - 2);
    String coding = m_headers->getString(String("transfer-encoding"), String("identity"));
    m_chunked = !coding->isNull() && coding->equalsNoCase("chunked");
    m_state = 1;
}

void CHTTPResponse::parseStatusLine(const char* line, size_t length) {
    std::string_view status(line, length);
    const size_t space = status.find(' ');
    if (space == std::string_view::npos)
        formatError();
    m_version = codePageText(status.substr(0, space));
    size_t at = space + 1;
    int64_t code = 0;
    while (at < status.size() && status[at] >= '0' && status[at] <= '9') {
        code = code * 10 + (status[at] - '0');
        if (code > INT32_MAX)
            formatError();
        ++at;
    }
    m_statusCode = int32_t(code);
    if (at == status.size())
        m_reasonPhrase = String(u"");
    else if (status[at] == ' ')
        m_reasonPhrase = codePageText(status.substr(at + 1));
    else
        formatError();
}

void CHTTPResponse::parseFieldLines(const char* text, size_t length) {
    std::string_view rest(text, length);
    String last;
    while (!rest.empty()) {
        size_t end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        if (line.empty())
            continue;
        if (isBlank(line.front())) {
            // A folded line continues the field set last.
            if (last->isNull())
                continue;
            String joined = joinString(m_headers->getString(last), String(u"\r\n"));
            m_headers->setString(last, joinString(joined, codePageText(trimmed(line))));
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        String name = codePageText(trimmed(line.substr(0, colon)));
        String value = codePageText(trimmed(line.substr(colon + 1)));
        String stored = m_headers->getString(name);
        if (!stored->isNull())
            value = joinString(joinString(stored, String(u",")), value);
        m_headers->setString(name, value);
        last = name;
    }
}

String CHTTPResponse::getHeader(const String& name) const {
    return m_headers->getString(name);
}

bool CHTTPResponse::readChunkLine(bool blocking, bool& again) {
    again = false;
    uint8_t* buffer = m_buffer.get();
    int32_t got = 0;
    if (m_pending < kChunkLineBytes) {
        std::memmove(buffer, buffer + (m_fill - m_pending), size_t(m_pending));
        m_fill = m_pending;
        const int32_t want = kChunkLineBytes - m_pending;
        got = blocking ? m_in->read(buffer + m_fill, want) : m_in->readSome(buffer + m_fill, want);
        if (got > 0) {
            m_fill += got;
            m_pending += got;
        }
    }
    const int32_t skip = m_firstChunk ? 0 : 2;
    if (m_pending < skip + 3) {
        if (m_in->isEnd())
            m_ended = true;
        else if (blocking && got > 0)
            again = true;
        return false;
    }
    const uint8_t* line = buffer + (m_fill - m_pending);
    // The data of the chunk before must end with CR LF.
    if (skip && (line[0] != '\r' || line[1] != '\n'))
        formatError();
    int32_t size = 0;
    bool inDigits = true;
    for (int32_t at = skip; at < m_pending; ++at) {
        if (line[at] == '\r' && at + 1 == m_pending)
            break; // its line feed is still to come
        if (line[at] == '\r' && line[at + 1] == '\n') {
            m_chunkRemaining = size;
            m_pending -= at + 2;
            m_firstChunk = false;
            if (size == 0)
                m_ended = true;
            return size != 0;
        }
        if (at - skip >= kMaxChunkLineCharacters)
            formatError();
        const int digit = inDigits ? hexValue(line[at]) : -1;
        if (digit < 0)
            inDigits = false; // a chunk extension: skipped
        else
            size = size * 16 + digit;
    }
    // The line is not complete yet.
    if (m_in->isEnd())
        m_ended = true;
    return false;
}

int32_t CHTTPResponse::read(void* data, int32_t size, bool blocking) {
    if (size < 0)
        throw CInvalidArgError(u"size", u"CHTTPResponse::read", this);
    if (!readHeader(blocking) || m_state != 1)
        return 0;
    // Behind the last chunk come only its trailer and whatever the peer sends next.
    if (m_ended)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(data);
    int32_t total = 0;
    while (size > 0) {
        const int32_t want = m_chunked ? std::min(size, m_chunkRemaining) : size;
        int32_t n = 0;
        if (m_pending > 0) {
            n = std::min(want, m_pending);
            std::memcpy(out, m_buffer.get() + (m_fill - m_pending), size_t(n));
            m_pending -= n;
        } else if (want > 0) {
            n = blocking ? m_in->read(out, want) : m_in->readSome(out, want);
            n = std::clamp(n, 0, want);
        }
        out += n;
        size -= n;
        total += n;
        if (m_chunked)
            m_chunkRemaining -= n;
        if (n < want) {
            if (m_in->isEnd() && m_pending == 0)
                m_ended = true;
            return total;
        }
        if (m_chunked && m_chunkRemaining == 0) {
            bool again = false;
            if (!readChunkLine(blocking, again)) {
                if (again)
                    continue;
                return total;
            }
        }
    }
    return total;
}

bool CHTTPResponse::isComplete() {
    readHeader(false);
    return m_state == 1 && m_ended;
}

bool CHTTPResponse::isSuccess() const {
    return m_statusCode >= 200 && m_statusCode <= 299;
}

} // namespace tessel::net
