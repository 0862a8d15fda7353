#pragma once

#include "tessel/CObject.h"
#include "tessel/IDynamicLibraryLoader.h"

namespace tessel::win32 {

class CDynamicLibraryLoader : public CObject, public virtual IDynamicLibraryLoader {
public:
    P<IDynamicLibrary> loadLibrary(const String& path) override;
};

} // namespace tessel::win32
