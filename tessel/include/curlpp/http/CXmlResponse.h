#pragma once

#include "curlpp/http/CHTTPBaseResponse.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CXmlDocument.h"

namespace curlpp::http {

// A response whose body is loaded as an XML document once it is complete. A body that is
// not well-formed fails the transfer with the parse error and leaves no document.
class CXmlResponse : public CHTTPBaseResponse {
public:
    CXmlResponse();
    ~CXmlResponse() override;

    // The body as UTF-8 text; the body's read position stays where it was.
    tessel::String getBodyText() override;
    int write(const void* bytes, int size) override;
    void finish() override;

    // Null until a body was loaded.
    tessel::P<tessel::CXmlDocument> getDocument();

private:
    tessel::P<tessel::CMemoryIOStream> m_body;
    tessel::P<tessel::CXmlDocument> m_document;
};

} // namespace curlpp::http
