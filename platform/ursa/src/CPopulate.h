#pragma once

#include "ursa/IPopulateDirectory.h"
#include "ursa/IProject.h"

namespace ursa::engine {

// The engine's folder population: fills project folders (61) or directories (15) from
// folders on disk.
IPopulateDirectory* createPopulateDirectory();

} // namespace ursa::engine
