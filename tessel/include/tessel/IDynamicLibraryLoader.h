#pragma once

#include "tessel/IBase.h"
#include "tessel/IDynamicLibrary.h"
#include "tessel/P.h"

namespace tessel {

// Loads shared libraries of the program.
class IDynamicLibraryLoader : public virtual IBase {
public:
    // The library at an absolute path inside the program's own folders, or none when it
    // cannot be loaded there; never raises for that.
    virtual P<IDynamicLibrary> loadLibrary(const String& path) = 0;
};

P<IDynamicLibraryLoader>& getDynamicLibraryLoader();

} // namespace tessel
