#include "curl/CHttpInStream.h"

#include "tessel/CMutexLock.h"
#include "tessel/ISignalFactory.h"
#include "tessel/IThreadManager.h"
#include "tessel/stringConv.h"

#include <algorithm>
#include <exception>

namespace curl {

using tessel::P;
using tessel::String;

CHttpInStream::CHttpInStream(const String& url, tessel::ISignal* cancel)
    : m_download(tessel::make<CHttpDownload>(url, this, false)), m_mutex(tessel::createMutex()),
      m_cancel(cancel ? P<tessel::ISignal>(cancel) : tessel::getSignalFactory()->createSignal()),
      m_done(tessel::getSignalFactory()->createSignal()), m_uri(tessel::make<tessel::CURI>(url)) {
    m_download->setCancelSignal(m_cancel);
    // The thread does not hold the stream: the stream's end waits for the thread.
    m_thread = tessel::getThreadManager()->createThread(
        {tessel::PFrail<tessel::IBase>(static_cast<tessel::IInStream*>(this), false), [this] { threadHandler(); }});
}

CHttpInStream::~CHttpInStream() {
    m_cancel->set();
    // The cancel is seen within about a second, also by a transfer that stalls.
    if (m_thread)
        m_thread->join(-1);
}

void CHttpInStream::threadHandler() {
    try {
        m_download->perform();
    } catch (const tessel::CException& error) {
        storeError(error.clone());
    } catch (const std::exception& error) {
        storeError(tessel::make<tessel::CError>(tessel::fromCodePage(error.what()),
                                                String("std::exception in CHttpInStream::threadHandler")));
    } catch (...) {
        storeError(tessel::make<tessel::CError>(String("unknown error in CHttpInStream::threadHandler")));
    }
    m_done->set();
}

void CHttpInStream::storeError(const P<tessel::CException>& error) {
    tessel::CMutexLock lock(m_mutex);
    // The first failure is the cause; the transfer's own error follows it.
    if (!m_error)
        m_error = error;
}

void CHttpInStream::raiseStoredError() {
    if (m_error)
        throw tessel::CException(m_error->getMessage(), m_error->getName());
}

int32_t CHttpInStream::bufferedCount() {
    return int32_t(std::min<int64_t>(CBufferedIOStream::getSize(), INT32_MAX));
}

int64_t CHttpInStream::getPosition() {
    tessel::CMutexLock lock(m_mutex);
    return m_position;
}

int64_t CHttpInStream::getSize() {
    return m_total.load();
}

bool CHttpInStream::isClosed() {
    tessel::CMutexLock lock(m_mutex);
    return CBufferedIOStream::isClosed();
}

void CHttpInStream::close() {
    m_cancel->set();
    tessel::CMutexLock lock(m_mutex);
    CBufferedIOStream::clear();
    CBufferedIOStream::close();
}

P<tessel::IURI> CHttpInStream::getURI() {
    return m_uri;
}

void CHttpInStream::readExactly(void* buffer, int32_t count) {
    tessel::CMutexLock lock(m_mutex);
    raiseStoredError();
    CBufferedIOStream::readExactly(buffer, count);
    m_position += count;
}

int32_t CHttpInStream::read(void* buffer, int32_t count) {
    tessel::CMutexLock lock(m_mutex);
    int32_t n = std::min(std::max(count, 0), bufferedCount());
    if (count < 0)
        n = count; // the base raises the argument error
    readExactly(buffer, n);
    return n;
}

int32_t CHttpInStream::readSome(void* buffer, int32_t count) {
    return read(buffer, count);
}

void CHttpInStream::skipExactly(int32_t count) {
    tessel::CMutexLock lock(m_mutex);
    raiseStoredError();
    CBufferedIOStream::skipExactly(count);
}

int32_t CHttpInStream::skip(int32_t count) {
    tessel::CMutexLock lock(m_mutex);
    int32_t n = count < 0 ? count : std::min(count, bufferedCount());
    skipExactly(n);
    return n;
}

int32_t CHttpInStream::skipSome(int32_t count) {
    return skip(count);
}

bool CHttpInStream::isEnd() {
    tessel::CMutexLock lock(m_mutex);
    // A failed download has no end: the next read raises its error.
    return m_done->isSet() && !m_error && CBufferedIOStream::getSize() == 0;
}

void CHttpInStream::write(const void* buffer, int32_t count) {
    tessel::CMutexLock lock(m_mutex);
    raiseStoredError();
    CBufferedIOStream::write(buffer, count);
}

int32_t CHttpInStream::writeSome(const void* buffer, int32_t count) {
    write(buffer, count);
    return count;
}

void CHttpInStream::flush() {}

bool CHttpInStream::onData(const uint8_t* data, int32_t size, int64_t, int64_t total, double) {
    // A closed stream takes no more bytes.
    if (m_cancel->isSet())
        return false;
    {
        tessel::CMutexLock lock(m_mutex);
        if (CBufferedIOStream::getSize() > m_maxBuffered)
            throw tessel::CException(String("Too much bytes buffered. Buffer full."));
    }
    if (m_total.load() < 0)
        m_total.store(total);
    write(data, size);
    return !m_cancel->isSet();
}

} // namespace curl
