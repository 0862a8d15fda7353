#include "tessel/CThreadLocalStorageManager.h"

#include "tessel/CException.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/CMutexLock.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>

namespace tessel {

struct CThreadLocalStorageManager::SThreadRecord {
    struct SSlotValue {
        int32_t value = 0;
        IBase* object = nullptr;
    };

    explicit SThreadRecord(uint64_t id) : threadId(id) {}

    uint64_t threadId;
    std::vector<SSlotValue> values;
    // Set once the manager has let go of the record; its owner thread then makes a new one.
    std::atomic<bool> detached{false};
};

namespace {

using Record = CThreadLocalStorageManager::SThreadRecord;

uint64_t currentThreadId() {
    return static_cast<uint64_t>(gettid());
}

// The live managers by serial number, so that a thread can drop its records when it ends.
// Never destroyed: threads may end during static teardown.
struct SRegistry {
    std::recursive_mutex mutex;
    std::map<uint64_t, CThreadLocalStorageManager*> managers;
    uint64_t nextSerial = 1;
};

SRegistry& registry() {
    static SRegistry* instance = new SRegistry;
    return *instance;
}

struct SThreadEntry {
    uint64_t managerSerial;
    std::shared_ptr<Record> record;
};

// The calling thread's records, one per manager; its destructor runs when the thread ends.
struct SThreadState {
    std::vector<SThreadEntry> entries;
    ~SThreadState();
};

thread_local bool t_stateGone = false;
thread_local SThreadState t_state;

SThreadState::~SThreadState() {
    t_stateGone = true;
    std::vector<SThreadEntry> ended = std::move(entries);
    SRegistry& reg = registry();
    std::lock_guard lock(reg.mutex);
    for (const SThreadEntry& entry : ended) {
        if (entry.record->detached)
            continue;
        auto it = reg.managers.find(entry.managerSerial);
        if (it != reg.managers.end())
            it->second->removeThread(entry.record->threadId);
    }
}

// Takes every object out of a record; the caller releases them outside the manager's lock.
void detachRecord(Record& record, std::vector<IBase*>& toRelease) {
    record.detached = true;
    for (auto& value : record.values) {
        if (value.object)
            toRelease.push_back(value.object);
        value.object = nullptr;
        value.value = 0;
    }
}

void releaseAll(const std::vector<IBase*>& objects) {
    for (IBase* object : objects)
        object->release();
}

} // namespace

CThreadLocalStorageManager::CThreadLocalStorageManager() : m_mutex(createMutex()) {
    SRegistry& reg = registry();
    std::lock_guard lock(reg.mutex);
    m_serial = reg.nextSerial++;
    reg.managers.emplace(m_serial, this);
}

CThreadLocalStorageManager::~CThreadLocalStorageManager() {
    {
        SRegistry& reg = registry();
        std::lock_guard lock(reg.mutex);
        reg.managers.erase(m_serial);
    }
    std::vector<IBase*> toRelease;
    {
        CMutexLock lock(m_mutex);
        for (auto& record : m_records)
            detachRecord(*record, toRelease);
        m_records.clear();
    }
    releaseAll(toRelease);
}

int32_t CThreadLocalStorageManager::allocateSlot() {
    CMutexLock lock(m_mutex);
    return m_slotCounter++;
}

void CThreadLocalStorageManager::checkSlot(int32_t slot, const char16_t* method) {
    if (slot >= 0 && slot < m_slotCounter)
        return;
    std::string text = "'" + std::to_string(slot) + "' is no slot in use";
    throw CInvalidArgError(String(std::u16string(text.begin(), text.end()).c_str()), String(method), this);
}

void CThreadLocalStorageManager::releaseSlot(int32_t slot) {
    std::vector<IBase*> toRelease;
    {
        CMutexLock lock(m_mutex);
        checkSlot(slot, u"releaseSlot");
        for (auto& record : m_records) {
            if (static_cast<int32_t>(record->values.size()) > slot) {
                auto& value = record->values[slot];
                if (value.object)
                    toRelease.push_back(value.object);
                value.object = nullptr;
                value.value = 0;
            }
        }
        if (slot == m_slotCounter - 1) {
            m_slotCounter = slot;
            while (m_slotCounter > 0 && m_slotCounter - 1 < static_cast<int32_t>(m_vacancies.size()) &&
                   m_vacancies[m_slotCounter - 1]) {
                m_vacancies[m_slotCounter - 1] = 0;
                --m_slotCounter;
            }
        } else {
            if (slot >= static_cast<int32_t>(m_vacancies.size()))
                m_vacancies.resize(m_slotCounter, 0);
            m_vacancies[slot] = 1;
        }
    }
    releaseAll(toRelease);
}

CThreadLocalStorageManager::SThreadRecord* CThreadLocalStorageManager::ownRecord() {
    if (!t_stateGone) {
        for (const SThreadEntry& entry : t_state.entries) {
            if (entry.managerSerial == m_serial)
                return entry.record->detached ? nullptr : entry.record.get();
        }
        return nullptr;
    }
    // The thread is ending and its thread-local state is gone: search the list.
    CMutexLock lock(m_mutex);
    uint64_t id = currentThreadId();
    for (auto& record : m_records) {
        if (record->threadId == id)
            return record.get();
    }
    return nullptr;
}

// Called under the mutex. Objects of a record left by a dead thread go to `toRelease`.
CThreadLocalStorageManager::SThreadRecord*
CThreadLocalStorageManager::recordForSet(int32_t slot, const char16_t* method, std::vector<IBase*>& toRelease) {
    SThreadRecord* record = ownRecord();
    checkSlot(slot, method);
    if (!record) {
        auto created = std::make_shared<SThreadRecord>(currentThreadId());
        if (!t_stateGone) {
            auto& entries = t_state.entries;
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [this](const SThreadEntry& e) {
                                             return e.managerSerial == m_serial || e.record->detached;
                                         }),
                          entries.end());
            entries.push_back({m_serial, created});
        }
        // A record left behind by an earlier thread with the same id goes now.
        for (auto it = m_records.begin(); it != m_records.end();) {
            if ((*it)->threadId == created->threadId) {
                detachRecord(**it, toRelease);
                it = m_records.erase(it);
            } else {
                ++it;
            }
        }
        m_records.push_back(created);
        record = created.get();
    }
    if (slot >= static_cast<int32_t>(record->values.size()))
        record->values.resize(m_slotCounter);
    return record;
}

void CThreadLocalStorageManager::setInt(int32_t slot, int32_t value) {
    std::vector<IBase*> toRelease;
    {
        CMutexLock lock(m_mutex);
        recordForSet(slot, u"setInt", toRelease)->values[slot].value = value;
    }
    releaseAll(toRelease);
}

void CThreadLocalStorageManager::setObject(int32_t slot, IBase* object) {
    std::vector<IBase*> toRelease;
    {
        CMutexLock lock(m_mutex);
        auto& value = recordForSet(slot, u"setObject", toRelease)->values[slot];
        if (object)
            object->addRef();
        if (value.object)
            toRelease.push_back(value.object);
        value.object = object;
    }
    releaseAll(toRelease);
}

int32_t CThreadLocalStorageManager::getInt(int32_t slot) {
    SThreadRecord* record = ownRecord();
    if (!record || slot < 0 || slot >= static_cast<int32_t>(record->values.size()))
        return 0;
    return record->values[slot].value;
}

IBase* CThreadLocalStorageManager::getObject(int32_t slot) {
    SThreadRecord* record = ownRecord();
    if (!record || slot < 0 || slot >= static_cast<int32_t>(record->values.size()))
        return nullptr;
    return record->values[slot].object;
}

void CThreadLocalStorageManager::removeThread(uint64_t threadId) {
    bool calling = threadId == kCallingThread;
    if (calling)
        threadId = currentThreadId();
    std::vector<IBase*> toRelease;
    {
        CMutexLock lock(m_mutex);
        for (auto it = m_records.begin(); it != m_records.end();) {
            if ((*it)->threadId == threadId) {
                detachRecord(**it, toRelease);
                it = m_records.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (calling && !t_stateGone) {
        auto& entries = t_state.entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [this](const SThreadEntry& e) { return e.managerSerial == m_serial; }),
                      entries.end());
    }
    releaseAll(toRelease);
}

P<CThreadLocalStorageManager>& getThreadLocalStorageManager() {
    static char key;
    return CGlobalObjFactory::access<CThreadLocalStorageManager>(&key, &createDefault<CThreadLocalStorageManager>);
}

} // namespace tessel
