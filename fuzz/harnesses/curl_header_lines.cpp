#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "curl/CHttpDownload.h"

#include "tessel/CException.h"
#include "tessel/IString.h"

#include <cstring>

using namespace tessel;

// The header lines of the download client's responses, as libcurl hands them over one by
// one, and the announced length read from them.
TAVISTREL_FUZZ_TARGET(curl_header_lines) {
    if (size > fuzz::kMaxInput)
        size = fuzz::kMaxInput;
    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    while (start < size) {
        const void* end = std::memchr(text + start, '\n', size - start);
        const size_t next = end ? size_t(static_cast<const char*>(end) - text) + 1 : size;
        String name, value;
        try {
            if (curl::CHttpBase::splitHeaderLine(text + start, next - start, name, value) &&
                name->equalsNoCase("Content-Length"))
                curl::CHttpDownload::readLength(value);
        } catch (const CException&) {
        }
        start = next;
    }
}
