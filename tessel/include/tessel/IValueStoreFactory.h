#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

class IURI;
class IValueStore;

// Opens settings stores by URI; none for a URI that is not the factory's business. The
// mode goes to the store unchanged (EValueStoreMode bits).
class IValueStoreFactory : public virtual IBase {
public:
    virtual P<IValueStore> createValueStore(const IURI& uri, int32_t mode) = 0;
};

} // namespace tessel
