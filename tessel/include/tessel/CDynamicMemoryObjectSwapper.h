#pragma once

#include "tessel/CObject.h"
#include "tessel/IDynamicMemoryObjectSwapper.h"
#include "tessel/IMutex.h"
#include "tessel/ISignal.h"
#include "tessel/ISwapStorageManager.h"
#include "tessel/IThread.h"
#include "tessel/ITimeManager.h"

#include <atomic>
#include <vector>

namespace tessel {

// The swapper: a worker thread, started by the first registration, queues objects that have
// waited longer than the swap timeout (60 s at first) since they were added and writes them
// to private swap files. A failure while swapping out goes to the log and leaves the object
// in memory, where it stays until it is retrieved.
//
// Lock order: swap lock, entries lock, queue lock, then an entry's own lock.
class CDynamicMemoryObjectSwapper : public CObject, public virtual IDynamicMemoryObjectSwapper {
public:
    class CCachedObject : public CObject {
    public:
        CCachedObject(IDynamicMemoryObject* object, const P<ITimeManager>& timeManager,
                      const P<ISwapStorageManager>& storage);

        int64_t getKey() const { return m_key; }
        int64_t getAddedAt() const { return m_addedAt; }
        bool isSwappedOut();
        // Whether swapping out failed once; the worker then leaves the entry alone.
        bool hasFailed();
        P<IDynamicMemoryObject> getObject() const { return m_object; }
        // Failures are logged; the object then stays in memory.
        void swapOut();
        // Failures pass out; the entry then stays swapped out.
        void swapIn();

    private:
        P<IMutex> m_lock;
        P<ITimeManager> m_timeManager;
        P<IDynamicMemoryObject> m_object;
        int64_t m_addedAt;
        int64_t m_key;
        bool m_swappedOut = false;
        bool m_failed = false;
        P<ISwapStorageManager> m_storage;
        P<ISwapStorageBlock> m_block;
    };

    // The time manager tells when objects were added and how long they waited; none means
    // the process-wide one.
    explicit CDynamicMemoryObjectSwapper(const P<ITimeManager>& timeManager = nullptr);
    ~CDynamicMemoryObjectSwapper() override;
    CDynamicMemoryObjectSwapper(const CDynamicMemoryObjectSwapper&) = delete;
    CDynamicMemoryObjectSwapper& operator=(const CDynamicMemoryObjectSwapper&) = delete;

    void setSwapTimeout(int32_t milliseconds) override;
    int32_t getSwapTimeout() override;
    int64_t addObject(IDynamicMemoryObject* object, bool swapAtOnce) override;
    P<IDynamicMemoryObject> retrieveObject(int64_t key) override;
    void removeObject(int64_t key) override;
    void stop() override;
    void setStopped(bool stopped) override;

private:
    void work();
    void queueWaitingEntries();
    bool isQueueEmpty();
    // The entry's index, or -1.
    int32_t findEntry(int64_t key);
    void removeFromQueue(CCachedObject* entry);
    void endWorker();

    std::atomic<int32_t> m_swapTimeout{60000};
    std::atomic<bool> m_stopped{false};
    P<ITimeManager> m_timeManager;
    P<IMutex> m_entriesLock;
    std::vector<P<CCachedObject>> m_entries;
    P<IMutex> m_swapLock;
    P<IMutex> m_queueLock;
    std::vector<P<CCachedObject>> m_queue;
    P<ISignal> m_stopSignal;
    P<ISignal> m_doneSignal;
    P<IThread> m_worker;
    P<ISwapStorageManager> m_storage;
};

} // namespace tessel
