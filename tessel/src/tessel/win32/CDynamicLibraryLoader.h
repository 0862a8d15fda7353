#pragma once

#include "tessel/CObject.h"
#include "tessel/IDynamicLibraryLoader.h"

namespace tessel::win32 {

class CDynamicLibraryLoader : public CObject, public virtual IDynamicLibraryLoader {};

} // namespace tessel::win32
