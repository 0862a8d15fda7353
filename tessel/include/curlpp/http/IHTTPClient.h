#pragma once

#include "curlpp/http/IHTTPListener.h"
#include "curlpp/http/IHTTPRequest.h"
#include "curlpp/http/IHTTPResponse.h"
#include "tessel/CMimeType.h"
#include "tessel/IBase.h"
#include "tessel/IInStream.h"
#include "tessel/IMutex.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace curlpp::http {

// An HTTP client performing one request at a time on the calling thread. Besides its
// operations it carries the progress callbacks that code outside the client installs.
class IHTTPClient : public virtual tessel::IBase {
public:
    // Total bytes, bytes transferred, bytes per second; false cancels the transfer.
    using ProgressCallback = std::function<bool(int64_t& total, int64_t& transferred, int64_t& bytesPerSecond)>;

    IHTTPClient();

    virtual void setUserAgent(const tessel::String& agent) = 0;
    // 1 POST, 2 PUT, 3 DELETE, anything else GET.
    virtual void setMethod(int method) = 0;
    // Schemes http, https, socks4, socks4a, socks5 and socks5h are kept, any other becomes
    // http; an empty or no URI clears the proxy.
    virtual void setProxy(const tessel::IURI* proxy) = 0;
    virtual void addPostField(const tessel::String& name, const tessel::String& value) = 0;
    virtual void addFormField(const tessel::String& name, const tessel::String& value) = 0;
    // A name or value holding a carriage return, line feed or NUL raises CInvalidArgError.
    virtual void addHeader(const tessel::String& name, const tessel::String& value) = 0;
    // The stream must offer IInStream and tell its size.
    virtual void addFormFile(tessel::IBase* stream, const tessel::String& fieldName, const tessel::String& fileName,
                             const tessel::CMimeType& mimeType) = 0;
    virtual void setBodyStream(tessel::IInStream* stream) = 0;
    virtual void setURL(const tessel::IURI* url) = 0;
    virtual tessel::P<tessel::IURI> getEffectiveURL() = 0;
    // Performs the request into the response and answers the HTTP status. Error statuses
    // are results; failures raise CURLException or CHTTPException.
    virtual int execute(IHTTPRequest* request, IHTTPResponse* response) = 0;
    // As above, into a new response that collects the body in memory.
    virtual tessel::P<IHTTPResponse> execute(IHTTPRequest* request) = 0;
    virtual void addWeakListener(IHTTPListener* listener) = 0;
    virtual void addListener(IHTTPListener* listener) = 0;
    virtual void removeListener(IHTTPListener* listener) = 0;
    virtual void setBasicAuthentication(const tessel::String& user, const tessel::String& password) = 0;

    void addProgressCallback(ProgressCallback callback);
    // False: only the first progress callback hears of the progress.
    void setNotifyAll(bool notifyAll);

protected:
    // Calls the progress callbacks under the mutex; false when the transfer is to end.
    bool notifyProgressCallbacks(int64_t& total, int64_t& transferred, int64_t& bytesPerSecond);

    tessel::P<tessel::IMutex> m_callbackMutex;
    bool m_notifyAll = true;
    std::vector<ProgressCallback> m_progressCallbacks;
};

} // namespace curlpp::http
