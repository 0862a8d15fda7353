#pragma once

#include "tessel/ISimpleThreadLocalStorage.h"
#include "tessel/P.h"

namespace tessel {

class ISimpleThreadLocalStorageFactory : public virtual IBase {
public:
    virtual P<ISimpleThreadLocalStorage> create() = 0;
};

P<ISimpleThreadLocalStorageFactory>& getSimpleThreadLocalStorageFactory();

} // namespace tessel
