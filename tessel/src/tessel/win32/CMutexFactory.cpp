#include "tessel/win32/CMutexFactory.h"

#include "tessel/CException.h"
#include "tessel/win32/CMutexImpl.h"

namespace tessel::win32 {

P<IMutex> CMutexFactory::createMutex() {
    return make<CMutexImpl>();
}

P<IMutex> CMutexFactory::createGlobalMutex(const String&) {
    throw CMethodNotImplementedError(u"createGlobalMutex", this);
}

} // namespace tessel::win32

namespace tessel {

P<IMutexFactory> createMutexFactory() {
    return make<win32::CMutexFactory>();
}

} // namespace tessel
