#pragma once

#include "tessel/CObject.h"
#include "tessel/IThreadLocalStorage.h"
#include "tessel/P.h"

namespace tessel {

class CThreadLocalStorageManager;

// A handle on one slot of the process-wide thread-local storage manager. Destroying it
// gives the slot back, releasing what every thread stored in it.
class CThreadLocalStorage : public CObject, public virtual IThreadLocalStorage {
public:
    CThreadLocalStorage();
    ~CThreadLocalStorage() override;
    CThreadLocalStorage(const CThreadLocalStorage&) = delete;
    CThreadLocalStorage& operator=(const CThreadLocalStorage&) = delete;

    void setValue(int32_t value) override;
    int32_t getValue() override;
    void setObject(IBase* object) override;
    IBase* getObject() override;

private:
    P<CThreadLocalStorageManager> m_manager;
    int32_t m_slot;
};

} // namespace tessel
