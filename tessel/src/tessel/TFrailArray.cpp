#include "tessel/TFrailArray.h"

namespace tessel {

P<CFrailArrayStorage> newFrailArray() {
    return make<CFrailArrayStorage>(10);
}

} // namespace tessel
