#pragma once

#include "curl/CHttpBase.h"
#include "curl/IDownloadListener.h"
#include "tessel/TFrailArray.h"

namespace curl {

// Hands the body to its listeners block by block, with the bytes so far, the announced
// length and the speed.
class CHttpDownload : public CHttpBase {
public:
    CHttpDownload(const tessel::String& url, IDownloadListener* listener, bool owning);
    ~CHttpDownload() override;

    void addListener(IDownloadListener* listener, bool owning);
    // The first "Content-Length" received, redirects included; -1 without one or before
    // the first block.
    int64_t getContentLength() const { return m_contentLength; }

    // The digits of a "Content-Length" value, read as they are.
    static int64_t readLength(const tessel::String& value);

protected:
    bool onData(const uint8_t* data, int32_t size) override;

private:
    tessel::P<tessel::TFrailArray<IDownloadListener>> m_listeners;
    int64_t m_contentLength = -1;
    bool m_lengthKnown = false;
};

} // namespace curl
