#include "tessel/WConstArray.h"

namespace tessel {

P<CConstArray> newConstArray() {
    return make<CConstArray>();
}

} // namespace tessel
