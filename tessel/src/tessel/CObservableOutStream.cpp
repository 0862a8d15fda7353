#include "tessel/CObservableOutStream.h"

#include "tessel/CException.h"
#include "tessel/IURI.h"
#include "streamChecks.h"

#include <memory>
#include <vector>

namespace tessel {

CObservableOutStream::CObservableOutStream(IOutStream* target)
    : m_target(target), m_listeners(make<TFrailArray<IOutStreamListener>>()) {
    if (!m_target)
        throw CInvalidArgError(String(u"target"), String(u"CObservableOutStream::CObservableOutStream"));
}

CObservableOutStream::~CObservableOutStream() = default;

bool CObservableOutStream::notifyListeners(int32_t count, bool stopOnRefusal) {
    // A snapshot held alive, so a listener may remove itself or others meanwhile.
    std::vector<P<IOutStreamListener>> listeners;
    listeners.reserve(size_t(m_listeners->getCount()));
    for (int32_t i = 0; i < m_listeners->getCount(); ++i)
        listeners.emplace_back(m_listeners->get(i));
    bool go = true;
    for (const P<IOutStreamListener>& listener : listeners) {
        if (listener && !listener->onWrite(count)) {
            go = false;
            if (stopOnRefusal)
                break;
        }
    }
    return go;
}

void CObservableOutStream::write(const void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CObservableOutStream::write", this);
    notifyListeners(count, false);
    m_target->write(buffer, count);
}

int32_t CObservableOutStream::writeSome(const void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CObservableOutStream::writeSome", this);
    notifyListeners(count, false);
    return m_target->writeSome(buffer, count);
}

void CObservableOutStream::flush() {
    m_target->flush();
}

int64_t CObservableOutStream::getPosition() {
    return m_target->getPosition();
}

int64_t CObservableOutStream::getSize() {
    return m_target->getSize();
}

bool CObservableOutStream::isClosed() {
    return m_target->isClosed();
}

void CObservableOutStream::close() {
    m_target->close();
}

P<IURI> CObservableOutStream::getURI() {
    return m_target->getURI();
}

void CObservableOutStream::copyFromObserved(IInStream* input, void* buffer, int32_t bufferSize) {
    if (!input)
        throw CInvalidArgError(String(u"input"), String(u"CObservableOutStream::copyFromObserved"), this);
    // Without room for a byte the copy would never reach the end.
    if (bufferSize <= 0)
        throwStreamArgError(u"bufferSize", bufferSize, u"CObservableOutStream::copyFromObserved", this);
    std::unique_ptr<uint8_t[]> own;
    if (!buffer) {
        own.reset(new uint8_t[size_t(bufferSize)]);
        buffer = own.get();
    }
    while (!input->isEnd()) {
        const int32_t count = input->read(buffer, bufferSize);
        if (!notifyListeners(count, true))
            return;
        m_target->write(buffer, count);
    }
}

void CObservableOutStream::addListener(IOutStreamListener* listener) {
    m_listeners->add(listener, true);
}

void CObservableOutStream::addFrailListener(IOutStreamListener* listener) {
    m_listeners->add(listener, false);
}

void CObservableOutStream::removeListener(IOutStreamListener* listener) {
    m_listeners->remove(listener);
}

} // namespace tessel
