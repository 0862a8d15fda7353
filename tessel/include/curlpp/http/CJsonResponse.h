#pragma once

#include "curlpp/http/CHTTPBaseResponse.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CVariantArray.h"
#include "tessel/CVariantMap.h"

namespace curlpp::http {

// A response whose body is parsed as JSON once it is complete. A body that does not parse
// fails the transfer with the parser's error.
class CJsonResponse : public CHTTPBaseResponse {
public:
    CJsonResponse();
    ~CJsonResponse() override;

    // The body as UTF-8 text; the body's read position stays where it was.
    tessel::String getBodyText() override;
    int write(const void* bytes, int size) override;
    void finish() override;

    // The top level when it is an object, else null.
    tessel::P<tessel::CVariantMap> getObject();
    // The top level when it is an array, else null.
    tessel::P<tessel::CVariantArray> getArray();

private:
    tessel::P<tessel::CMemoryIOStream> m_body;
    tessel::P<tessel::CVariantMap> m_object;
    tessel::P<tessel::CVariantArray> m_array;
};

} // namespace curlpp::http
