#pragma once

#include "tessel/IMutex.h"

namespace tessel {

// The process-wide mutex of the library's one-time initialisations and thread objects.
// Made on the first call, even when several threads make that call at once, and
// released at process exit.
P<IMutex> getProcessMutex();

} // namespace tessel
