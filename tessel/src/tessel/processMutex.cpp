#include "tessel/processMutex.h"

namespace tessel {

P<IMutex> getProcessMutex() {
    static P<IMutex> mutex = createMutex();
    return mutex;
}

} // namespace tessel
