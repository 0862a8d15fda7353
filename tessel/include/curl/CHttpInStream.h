#pragma once

#include "curl/CHttpDownload.h"
#include "curl/IDownloadListener.h"
#include "tessel/CBufferedIOStream.h"
#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/IMutex.h"
#include "tessel/ISignal.h"
#include "tessel/IThread.h"

#include <atomic>

namespace curl {

// A URL as an input stream: a thread of its own downloads into a buffer from which the
// owner reads. Reads never wait: they take what has arrived (possibly nothing). The end
// comes once the download has finished and everything was read; a failed download is
// raised by the next read or skip, and by every one after it.
class CHttpInStream : public tessel::CBufferedIOStream, public virtual IDownloadListener {
public:
    // A reader falling this far behind makes the download fail.
    static constexpr int32_t kMaxBuffered = 10485760;

    // Without a signal the stream makes its own; setting it stops the download.
    explicit CHttpInStream(const tessel::String& url, tessel::ISignal* cancel = nullptr);
    // Stops the download and waits for its thread, which ends within about a second.
    ~CHttpInStream() override;

    // The bytes read so far.
    int64_t getPosition() override;
    // The announced length; -1 before the first block or when the server sent none.
    int64_t getSize() override;
    bool isClosed() override;
    // Stops the download and drops what is buffered.
    void close() override;
    tessel::P<tessel::IURI> getURI() override;

    void readExactly(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override;
    void skipExactly(int32_t count) override;
    int32_t skip(int32_t count) override;
    int32_t skipSome(int32_t count) override;
    // The download is done, nothing is left and it did not fail.
    bool isEnd() override;

    // The download side.
    void write(const void* buffer, int32_t count) override;
    int32_t writeSome(const void* buffer, int32_t count) override;
    void flush() override;
    bool onData(const uint8_t* data, int32_t size, int64_t downloaded, int64_t total, double speed) override;

private:
    void threadHandler();
    void raiseStoredError();
    void storeError(const tessel::P<tessel::CException>& error);
    int32_t bufferedCount();

    tessel::P<tessel::IThread> m_thread;
    tessel::P<CHttpDownload> m_download;
    int32_t m_maxBuffered = kMaxBuffered;
    tessel::P<tessel::IMutex> m_mutex;
    tessel::P<tessel::ISignal> m_cancel;
    tessel::P<tessel::ISignal> m_done;
    tessel::P<tessel::CException> m_error;
    tessel::P<tessel::CURI> m_uri;
    std::atomic<int64_t> m_total{-1};
    int64_t m_position = 0;
};

} // namespace curl
