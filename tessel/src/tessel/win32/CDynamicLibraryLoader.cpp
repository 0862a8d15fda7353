#include "tessel/win32/CDynamicLibraryLoader.h"

#include "tessel/win32/CDynamicLibrary.h"

namespace tessel::win32 {

P<IDynamicLibrary> CDynamicLibraryLoader::loadLibrary(const String& path) {
    P<CDynamicLibrary> library = make<CDynamicLibrary>(path);
    if (!library->isLoaded())
        return nullptr;
    return library;
}

} // namespace tessel::win32
