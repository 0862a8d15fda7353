#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/P.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tessel {

// Hands out slot numbers and keeps, per thread, a table of {plain value, counted object}
// per slot. A thread's table is dropped when the thread ends.
class CThreadLocalStorageManager : public CObject {
public:
    static constexpr uint64_t kCallingThread = ~uint64_t(0);

    CThreadLocalStorageManager();
    ~CThreadLocalStorageManager() override;
    CThreadLocalStorageManager(const CThreadLocalStorageManager&) = delete;
    CThreadLocalStorageManager& operator=(const CThreadLocalStorageManager&) = delete;

    int32_t allocateSlot();
    // Releases what every thread stored in the slot; the number becomes available again
    // once no higher number is in use.
    void releaseSlot(int32_t slot);

    void setInt(int32_t slot, int32_t value);
    void setObject(int32_t slot, IBase* object);
    // 0 or none for a slot the calling thread never wrote. No reference is added.
    int32_t getInt(int32_t slot);
    IBase* getObject(int32_t slot);

    // Drops a thread's table, releasing its objects.
    void removeThread(uint64_t threadId = kCallingThread);

    struct SThreadRecord;

private:
    SThreadRecord* ownRecord();
    SThreadRecord* recordForSet(int32_t slot, const char16_t* method, std::vector<IBase*>& toRelease);
    void checkSlot(int32_t slot, const char16_t* method);

    uint64_t m_serial;
    P<IMutex> m_mutex;
    // Newest last. A thread's own pointer to its record is kept in thread-local storage.
    std::vector<std::shared_ptr<SThreadRecord>> m_records;
    int32_t m_slotCounter = 0;
    // One byte per slot number: 1 when it was given back while a higher one was in use.
    std::vector<uint8_t> m_vacancies;
};

// The process-wide manager, held by the global object factory.
P<CThreadLocalStorageManager>& getThreadLocalStorageManager();

} // namespace tessel
