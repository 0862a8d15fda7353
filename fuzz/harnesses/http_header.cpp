#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "curlpp/http/CHTTPHeader.h"

#include "tessel/CException.h"

#include <cstring>

using namespace tessel;

// A server's response header, handed over line by line as libcurl delivers it.
TAVISTREL_FUZZ_TARGET(http_header) {
    P<curlpp::http::CHTTPHeader> header = make<curlpp::http::CHTTPHeader>();
    size_t start = 0;
    while (start < size) {
        const void* end = std::memchr(data + start, '\n', size - start);
        const size_t next = end ? size_t(static_cast<const uint8_t*>(end) - data) + 1 : size;
        try {
            header->parseLine(fuzz::textOf(data + start, next - start));
        } catch (const CException&) {
        }
        start = next;
    }
    header->getStatusCode();
    header->getStatusText();
    header->getField(String(u"Content-Type"));
}
