#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel {

// Loads shared libraries of the program.
class IDynamicLibraryLoader : public virtual IBase {};

P<IDynamicLibraryLoader>& getDynamicLibraryLoader();

} // namespace tessel
