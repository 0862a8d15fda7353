#pragma once

#include "ursa/IManager.h"

namespace ursa::engine {

// The process's engine manager, referenced.
IManager* getManager();

} // namespace ursa::engine
