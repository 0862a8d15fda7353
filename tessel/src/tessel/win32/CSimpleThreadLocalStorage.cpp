#include "tessel/win32/CSimpleThreadLocalStorage.h"

#include "tessel/CException.h"
#include "tessel/stringConv.h"

#include <cstring>
#include <string>

namespace tessel::win32 {

CSimpleThreadLocalStorage::CSimpleThreadLocalStorage() {
    int error = pthread_key_create(&m_key, nullptr);
    if (error != 0) {
        std::string text = std::string("Error allocating thread-local storage (") + strerrordesc_np(error) + ").";
        throw CError(fromUTF8(text.c_str()));
    }
}

CSimpleThreadLocalStorage::~CSimpleThreadLocalStorage() {
    pthread_key_delete(m_key);
}

void CSimpleThreadLocalStorage::setValue(void* value) {
    int error = pthread_setspecific(m_key, value);
    if (error != 0) {
        std::string text = std::string("Error storing a thread-local value (") + strerrordesc_np(error) + ").";
        throw CError(fromUTF8(text.c_str()));
    }
}

void* CSimpleThreadLocalStorage::getValue() {
    return pthread_getspecific(m_key);
}

P<ISimpleThreadLocalStorage> CSimpleThreadLocalStorageFactory::create() {
    return make<CSimpleThreadLocalStorage>();
}

} // namespace tessel::win32
