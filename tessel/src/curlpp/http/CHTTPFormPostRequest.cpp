#include "curlpp/http/CHTTPFormPostRequest.h"

#include "curlpp/CURLBase.h"
#include "curlpp/http/IHTTPClient.h"
#include "tessel/CException.h"
#include "tessel/IStreamManager.h"
#include "tessel/IString.h"

namespace curlpp::http {

using tessel::P;
using tessel::String;

CHTTPFormPostRequest::CHTTPFormPostRequest(const tessel::IURI* url) : m_url(url ? url->clone() : nullptr) {}

CHTTPFormPostRequest::~CHTTPFormPostRequest() = default;

void CHTTPFormPostRequest::addField(const String& name, const String& value) {
    m_fields.emplace_back(name, value);
}

void CHTTPFormPostRequest::addFile(const tessel::IURI* file, const String& name) {
    if (!file)
        throw tessel::CInvalidArgError(u"file", u"CHTTPFormPostRequest::addFile", this);
    P<tessel::IInStream> stream = tessel::getStreamManager()->createInStream(*file, tessel::eShareRead);
    String fileName = file->getFileName();
    if (!name->isNull() && !name->isEmpty())
        fileName = escape(name);
    // The extension names the type as it is: x.jpg goes out as application/jpg.
    String extension = file->getExtension();
    String subtype = extension->isNull() || extension->isEmpty() ? String(u"") : String(extension->slice(1, extension->getLength()));
    tessel::CMimeType mimeType = subtype->isEmpty() ? tessel::CMimeType(String("application"), subtype)
                                                    : tessel::CMimeType(String::concat("application/", subtype));
    m_files.push_back({stream, fileName, name, mimeType});
}

void CHTTPFormPostRequest::addStream(tessel::IInStream* stream, const String& name, const String& fileName,
                                     const tessel::CMimeType& mimeType) {
    if (!stream)
        throw tessel::CInvalidArgError(u"stream", u"CHTTPFormPostRequest::addStream", this);
    m_files.push_back({stream, fileName, name, mimeType});
}

P<tessel::IURI> CHTTPFormPostRequest::getURL() {
    return m_url;
}

void CHTTPFormPostRequest::apply(IHTTPClient* client) {
    CHTTPBaseRequest::apply(client);
    client->setURL(m_url);
    if (!m_fields.empty() || !m_files.empty())
        client->setMethod(1);
    for (const auto& [name, value] : m_fields)
        client->addFormField(name, value);
    for (const FilePart& part : m_files)
        client->addFormFile(part.stream.get(), part.fieldName, part.fileName, part.mimeType);
}

} // namespace curlpp::http
