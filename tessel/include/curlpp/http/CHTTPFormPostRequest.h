#pragma once

#include "curlpp/http/CHTTPBaseRequest.h"
#include "tessel/CMimeType.h"
#include "tessel/IInStream.h"

#include <utility>
#include <vector>

namespace curlpp::http {

// A multipart form POST of fields and files, each in the order added. An empty form keeps
// the client's method.
class CHTTPFormPostRequest : public CHTTPBaseRequest {
public:
    // Keeps a copy of the URL.
    explicit CHTTPFormPostRequest(const tessel::IURI* url);
    ~CHTTPFormPostRequest() override;

    void addField(const tessel::String& name, const tessel::String& value);
    // A file opened through the stream manager, as the part `name`. Its file name is the
    // URI's, or `name` percent-escaped when one is given; its type "application/" and the
    // extension. A file that cannot be opened raises the stream manager's error and
    // nothing is added.
    void addFile(const tessel::IURI* file, const tessel::String& name);
    // A part made of exactly these values; the stream must tell its size.
    void addStream(tessel::IInStream* stream, const tessel::String& name, const tessel::String& fileName,
                   const tessel::CMimeType& mimeType);

    tessel::P<tessel::IURI> getURL() override;
    void apply(IHTTPClient* client) override;

private:
    struct FilePart {
        tessel::P<tessel::IInStream> stream;
        tessel::String fileName;
        tessel::String fieldName;
        tessel::CMimeType mimeType;
    };

    tessel::P<tessel::IURI> m_url;
    std::vector<FilePart> m_files;
    std::vector<std::pair<tessel::String, tessel::String>> m_fields;
};

} // namespace curlpp::http
