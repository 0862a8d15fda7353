#include "tessel/win32/CMutexFactory.h"

#include "tessel/win32/CGlobalMutexImpl.h"
#include "tessel/win32/CMutexImpl.h"

namespace tessel::win32 {

P<IMutex> CMutexFactory::createMutex() {
    return make<CMutexImpl>();
}

P<IMutex> CMutexFactory::createGlobalMutex(const String& name) {
    return make<CGlobalMutexImpl>(name);
}

} // namespace tessel::win32

namespace tessel {

P<IMutexFactory> createMutexFactory() {
    return make<win32::CMutexFactory>();
}

} // namespace tessel
