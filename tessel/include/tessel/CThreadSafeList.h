#pragma once

#include "tessel/CMutexLock.h"
#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/P.h"

#include <cstdint>
#include <vector>

namespace tessel {

// A counted list of counted entries that several threads may fill at once: every
// operation holds the list's own mutex.
template <class T> class CThreadSafeList : public CObject {
public:
    CThreadSafeList() : m_mutex(createMutex()) {}

    // Appends the entry, reference added; a null entry is kept as null.
    void add(T* entry) {
        CMutexLock lock(m_mutex);
        m_entries.emplace_back(entry);
    }
    int32_t getCount() {
        CMutexLock lock(m_mutex);
        return int32_t(m_entries.size());
    }
    // The entry at the index, or null outside the list.
    P<T> getAt(int32_t index) {
        CMutexLock lock(m_mutex);
        if (index < 0 || size_t(index) >= m_entries.size())
            return nullptr;
        return m_entries[size_t(index)];
    }

private:
    P<IMutex> m_mutex;
    std::vector<P<T>> m_entries;
};

} // namespace tessel
