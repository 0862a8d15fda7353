#pragma once

#include "tessel/CObject.h"
#include "tessel/IDynamicLibrary.h"
#include "tessel/win32/IWin32DynamicLibrary.h"

#include <string>

namespace tessel::win32 {

// A shared library loaded with dlopen. Only absolute paths inside the folder of the
// running program (found through /proc/self/exe) and its subfolders are loaded, so no
// search path or working folder decides which code runs; a bare module name is looked
// for in the program's folder alone. Anything else leaves the object unloaded, without
// an error.
class CDynamicLibrary : public CObject, public virtual IDynamicLibrary, public virtual IWin32DynamicLibrary {
public:
    explicit CDynamicLibrary(const String& path);
    // Adopts a handle from dlopen; it is closed with the object.
    explicit CDynamicLibrary(void* handle);
    ~CDynamicLibrary() override;
    CDynamicLibrary(const CDynamicLibrary&) = delete;
    CDynamicLibrary& operator=(const CDynamicLibrary&) = delete;

    void* getFunction(const String& name) override;
    bool isLoaded() override;
    void* getHandle() override;

    // The real path of an absolute UTF-8 path when it lies inside the program's folder,
    // else the empty text.
    static std::string resolveInsideProgramFolder(const std::string& path);
    // The path in the program's folder of a name without a folder (".dll" read as ".so",
    // ".so" added to a name without extension); other names as they are.
    static std::string pathOfBareName(const std::string& name);

private:
    void* m_handle = nullptr;
};

} // namespace tessel::win32
