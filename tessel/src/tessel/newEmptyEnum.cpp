#include "tessel/newEmptyEnum.h"

#include "tessel/CEmptyEnum.h"

namespace tessel {

P<IEnum> newEmptyEnum() {
    return make<CEmptyEnum>();
}

} // namespace tessel
