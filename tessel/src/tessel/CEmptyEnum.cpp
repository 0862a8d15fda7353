#include "tessel/CEmptyEnum.h"

#include "tessel/CException.h"

namespace tessel {

bool CEmptyEnum::hasMoreElements() {
    return false;
}

int32_t CEmptyEnum::getCount() {
    return 0;
}

P<IBase> CEmptyEnum::next() {
    throw CEndOfEnumError(this);
}

void CEmptyEnum::reset() {}

P<IBase> CEmptyEnum::nextMutable() {
    throw CEndOfEnumError(this);
}

} // namespace tessel
