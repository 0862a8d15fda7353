#pragma once

#include "ursa/IProject.h"

namespace ursa::engine {

// A new empty data project.
IDataProject* createDataProject();

} // namespace ursa::engine
