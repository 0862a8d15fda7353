#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/net/CHTTPResponse.h"

using namespace tessel;

// A server's answer to the codec: header and body, plain or chunked, read as the CD
// database lookup reads it.
TAVISTREL_FUZZ_TARGET(http_response) {
    if (size > fuzz::kMaxInput)
        size = fuzz::kMaxInput;
    P<CMemoryIOStream> in = fuzz::streamOf(data, size);
    net::CHTTPResponse response(in);
    try {
        // Every call takes bytes or ends with an error once the input is used up.
        for (int i = 0; i < 100 && !response.readHeader(true); ++i) {
        }
        response.getHeader(String("Content-Type"));
        response.isSuccess();
        char buffer[257];
        for (int i = 0; i < 10000 && !response.isComplete(); ++i)
            response.read(buffer, sizeof buffer, (i & 1) != 0);
    } catch (const CException&) {
    }
}
