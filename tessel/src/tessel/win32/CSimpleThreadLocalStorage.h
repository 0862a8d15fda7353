#pragma once

#include "tessel/CObject.h"
#include "tessel/ISimpleThreadLocalStorage.h"
#include "tessel/ISimpleThreadLocalStorageFactory.h"

#include <pthread.h>

namespace tessel::win32 {

// One key of the operating system's thread-specific data, given back on destruction.
class CSimpleThreadLocalStorage : public CObject, public virtual ISimpleThreadLocalStorage {
public:
    CSimpleThreadLocalStorage();
    ~CSimpleThreadLocalStorage() override;
    CSimpleThreadLocalStorage(const CSimpleThreadLocalStorage&) = delete;
    CSimpleThreadLocalStorage& operator=(const CSimpleThreadLocalStorage&) = delete;

    void setValue(void* value) override;
    void* getValue() override;

private:
    pthread_key_t m_key;
};

class CSimpleThreadLocalStorageFactory : public CObject, public virtual ISimpleThreadLocalStorageFactory {
public:
    P<ISimpleThreadLocalStorage> create() override;
};

} // namespace tessel::win32
