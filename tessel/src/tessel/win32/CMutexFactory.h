#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutexFactory.h"

namespace tessel::win32 {

class CMutexFactory : public CObject, public virtual IMutexFactory {
public:
    P<IMutex> createMutex() override;
    P<IMutex> createGlobalMutex(const String& name) override;
};

} // namespace tessel::win32
