#include "tessel/CDynamicMemoryObjectSwapper.h"

#include "tessel/CException.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CMutexLock.h"
#include "tessel/CSingleFileSwapStorageManager.h"
#include "tessel/ILogManager.h"
#include "tessel/IString.h"
#include "tessel/ISignalFactory.h"
#include "tessel/IThreadManager.h"
#include "tessel/IUniqueNumberGenerator.h"
#include "tessel/stringConv.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace tessel {

namespace {

// Puts a failure of the worker into the log; the log itself must not end the worker.
void logFailure(const char* what, const String& reason) {
    try {
        String message = String::concat(what, reason);
        getLogManager()->error(u"tessel", message);
    } catch (...) {
        std::fprintf(stderr, "tessel: %s (the log is not available)\n", what);
    }
}

// Runs the step, logging whatever it throws; true when it succeeded.
template <class Step> bool logged(const char* what, Step step) {
    try {
        step();
        return true;
    } catch (const CException& error) {
        logFailure(what, error.getMessage());
    } catch (const std::exception& error) {
        logFailure(what, fromUTF8(error.what()));
    } catch (...) {
        logFailure(what, String(u"unknown failure"));
    }
    return false;
}

} // namespace

CDynamicMemoryObjectSwapper::CCachedObject::CCachedObject(IDynamicMemoryObject* object,
                                                          const P<ITimeManager>& timeManager,
                                                          const P<ISwapStorageManager>& storage)
    : m_lock(createMutex()), m_timeManager(timeManager), m_object(object),
      m_addedAt(timeManager->getCurrentTimeMillis()),
      m_key(int64_t(getUniqueNumberGenerator()->generateUniqueNumber())), m_storage(storage) {}

bool CDynamicMemoryObjectSwapper::CCachedObject::isSwappedOut() {
    CMutexLock lock(m_lock);
    return m_swappedOut;
}

bool CDynamicMemoryObjectSwapper::CCachedObject::hasFailed() {
    CMutexLock lock(m_lock);
    return m_failed;
}

void CDynamicMemoryObjectSwapper::CCachedObject::swapOut() {
    CMutexLock lock(m_lock);
    if (m_swappedOut)
        return;
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    const bool stored = logged("Swapping an object out failed: ", [&] {
        m_object->swapOut(static_cast<IOutStream*>(stream.get()));
        P<IMemoryBlock> bytes = stream->getMemoryBlock();
        P<ISwapStorageBlock> block = m_storage->createBlock(bytes->getSize());
        block->store(bytes->getData());
        m_block = block;
        m_swappedOut = true;
    });
    if (stored)
        return;
    m_failed = true;
    // The object may have dropped its state already; it gets back what it wrote.
    logged("Restoring an object that could not be swapped out failed: ", [&] {
        stream->seek(0);
        m_object->swapIn(static_cast<IInStream*>(stream.get()));
    });
}

void CDynamicMemoryObjectSwapper::CCachedObject::swapIn() {
    CMutexLock lock(m_lock);
    if (!m_swappedOut)
        return;
    const int64_t size = m_block->getSize();
    P<CMemoryBlock> bytes = make<CMemoryBlock>(int32_t(size));
    m_block->load(bytes->getData());
    P<CMemoryIOStream> stream = make<CMemoryIOStream>(bytes.get());
    m_object->swapIn(static_cast<IInStream*>(stream.get()));
    m_block = nullptr;
    // The entry is discarded right after; it stays marked as swapped out.
}

CDynamicMemoryObjectSwapper::CDynamicMemoryObjectSwapper(const P<ITimeManager>& timeManager)
    : m_timeManager(timeManager ? timeManager : getTimeManager()), m_entriesLock(createMutex()),
      m_swapLock(createMutex()), m_queueLock(createMutex()), m_stopSignal(getSignalFactory()->createSignal()),
      m_doneSignal(getSignalFactory()->createSignal()), m_storage(make<CSingleFileSwapStorageManager>()) {
    m_stopSignal->reset();
    m_doneSignal->reset();
}

CDynamicMemoryObjectSwapper::~CDynamicMemoryObjectSwapper() {
    endWorker();
    m_storage = nullptr;
    m_stopped = true;
}

void CDynamicMemoryObjectSwapper::endWorker() {
    m_stopSignal->set();
    P<IThread> worker;
    {
        CMutexLock lock(m_entriesLock);
        worker = std::move(m_worker);
        m_stopped = true;
    }
    if (worker && !m_doneSignal->isSet()) {
        try {
            worker->join(0);
        } catch (const CException& error) {
            // Only the worker itself cannot wait for its end; it is ending anyway.
            std::fprintf(stderr, "tessel: %s\n", error.what());
        }
    }
}

void CDynamicMemoryObjectSwapper::setSwapTimeout(int32_t milliseconds) {
    m_swapTimeout = milliseconds;
}

int32_t CDynamicMemoryObjectSwapper::getSwapTimeout() {
    return m_swapTimeout;
}

int64_t CDynamicMemoryObjectSwapper::addObject(IDynamicMemoryObject* object, bool swapAtOnce) {
    if (!object)
        throw CInvalidArgError(u"no object", u"CDynamicMemoryObjectSwapper::addObject", this);
    CMutexLock lock(m_entriesLock);
    if (!m_worker && !m_stopped) {
        SThreadStart start;
        start.owner = PFrail<IBase>(static_cast<IBase*>(this), false);
        start.routine = [this] { work(); };
        m_worker = getThreadManager()->createThread(start);
    }
    P<CCachedObject> entry = make<CCachedObject>(object, m_timeManager, m_storage);
    m_entries.push_back(entry);
    if (swapAtOnce) {
        CMutexLock queueLock(m_queueLock);
        m_queue.push_back(entry);
    }
    return entry->getKey();
}

int32_t CDynamicMemoryObjectSwapper::findEntry(int64_t key) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->getKey() == key)
            return int32_t(i);
    }
    return -1;
}

void CDynamicMemoryObjectSwapper::removeFromQueue(CCachedObject* entry) {
    auto found = std::find_if(m_queue.begin(), m_queue.end(), [entry](const P<CCachedObject>& queued) {
        return queued.get() == entry;
    });
    if (found != m_queue.end())
        m_queue.erase(found);
}

P<IDynamicMemoryObject> CDynamicMemoryObjectSwapper::retrieveObject(int64_t key) {
    CMutexLock swapLock(m_swapLock);
    CMutexLock entriesLock(m_entriesLock);
    const int32_t index = findEntry(key);
    if (index < 0)
        throw CError(u"CDynamicMemoryObjectSwapper::retrieveObject could not find object for key");
    P<CCachedObject> entry = m_entries[size_t(index)];
    m_entries.erase(m_entries.begin() + index);
    {
        CMutexLock queueLock(m_queueLock);
        removeFromQueue(entry);
        try {
            entry->swapIn();
        } catch (...) {
            // Still swapped out: the caller may try again with the same key.
            m_entries.insert(m_entries.begin() + index, entry);
            throw;
        }
    }
    return entry->getObject();
}

void CDynamicMemoryObjectSwapper::removeObject(int64_t key) {
    CMutexLock swapLock(m_swapLock);
    CMutexLock entriesLock(m_entriesLock);
    const int32_t index = findEntry(key);
    if (index < 0)
        return;
    CMutexLock queueLock(m_queueLock);
    removeFromQueue(m_entries[size_t(index)]);
    m_entries.erase(m_entries.begin() + index);
}

void CDynamicMemoryObjectSwapper::stop() {
    endWorker();
}

void CDynamicMemoryObjectSwapper::setStopped(bool stopped) {
    m_stopped = stopped;
}

bool CDynamicMemoryObjectSwapper::isQueueEmpty() {
    CMutexLock lock(m_queueLock);
    return m_queue.empty();
}

void CDynamicMemoryObjectSwapper::queueWaitingEntries() {
    CMutexLock entriesLock(m_entriesLock);
    const uint32_t now = uint32_t(m_timeManager->getCurrentTimeMillis());
    const int32_t timeout = m_swapTimeout;
    for (const P<CCachedObject>& entry : m_entries) {
        const int32_t waited = int32_t(now - uint32_t(entry->getAddedAt()));
        if (waited > timeout && !entry->isSwappedOut() && !entry->hasFailed()) {
            CMutexLock queueLock(m_queueLock);
            if (std::find(m_queue.begin(), m_queue.end(), entry) == m_queue.end())
                m_queue.push_back(entry);
        }
    }
}

void CDynamicMemoryObjectSwapper::work() {
    logged("The object swapper's worker failed: ", [this] {
        while (!m_stopSignal->isSet()) {
            if (isQueueEmpty()) {
                queueWaitingEntries();
                if (isQueueEmpty()) {
                    m_stopSignal->wait(100);
                    continue;
                }
            }
            while (!m_stopSignal->isSet() && !isQueueEmpty()) {
                CMutexLock swapLock(m_swapLock);
                P<CCachedObject> entry;
                {
                    CMutexLock queueLock(m_queueLock);
                    if (m_queue.empty())
                        break;
                    entry = m_queue.back();
                    m_queue.pop_back();
                }
                entry->swapOut();
            }
        }
    });
    m_doneSignal->set();
}

P<IDynamicMemoryObjectSwapper> createDynamicMemoryObjectSwapper() {
    return make<CDynamicMemoryObjectSwapper>();
}

P<IDynamicMemoryObjectSwapper>& getDynamicMemoryObjectSwapper() {
    static char key;
    return CGlobalObjFactory::access<IDynamicMemoryObjectSwapper>(&key, &createDynamicMemoryObjectSwapper);
}

} // namespace tessel
