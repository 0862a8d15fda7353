#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/TCleaningSimpleArray.h"

#include <cstdint>

namespace tessel {

// The block of counted items behind CArray and CConstArray, shared with their enumerations.
using CObjectArrayStorage = TCleaningSimpleArray<P<IBase>>;

// Place of an array enumeration in the live storage it walks, forwards or backwards.
class CArrayEnumCursor {
public:
    CArrayEnumCursor(CObjectArrayStorage* storage, bool reverse);

    bool hasMore() const;
    int32_t count() const;
    // The item at the place, which then moves on; CEndOfEnumError for the enumeration
    // `owner` when there is none.
    P<IBase> take(IBase* owner);
    void reset();

private:
    P<CObjectArrayStorage> m_storage;
    int32_t m_position = 0;
    bool m_reverse;
};

} // namespace tessel
