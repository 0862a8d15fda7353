#include "tessel/win32/CDynamicLibrary.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <strings.h>

namespace tessel::win32 {

namespace {

std::string utf8Of(const String& text) {
    String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

std::string realPath(const char* path) {
    char resolved[PATH_MAX];
    return realpath(path, resolved) ? std::string(resolved) : std::string();
}

} // namespace

std::string CDynamicLibrary::resolveInsideProgramFolder(const std::string& path) {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return {};
    std::string program = realPath("/proc/self/exe");
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return {};
    // The root folder never counts as the program's own.
    const std::string folder = program.substr(0, slash);
    const std::string resolved = realPath(path.c_str());
    if (folder.empty() || resolved.size() <= folder.size() + 1 || resolved.compare(0, folder.size(), folder) != 0 ||
        resolved[folder.size()] != '/')
        return {};
    return resolved;
}

std::string CDynamicLibrary::pathOfBareName(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return name;
    const std::string program = realPath("/proc/self/exe");
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return {};
    std::string file = name;
    // Module names keep the extension of the system they were written for.
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos)
        file += ".so";
    else if (strcasecmp(file.c_str() + dot, ".dll") == 0)
        file.replace(dot, std::string::npos, ".so");
    return program.substr(0, slash + 1) + file;
}

CDynamicLibrary::CDynamicLibrary(const String& path) {
    const std::string resolved = resolveInsideProgramFolder(pathOfBareName(utf8Of(path)));
    if (!resolved.empty())
        m_handle = dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
}

CDynamicLibrary::CDynamicLibrary(void* handle) : m_handle(handle) {}

CDynamicLibrary::~CDynamicLibrary() {
    if (m_handle)
        dlclose(m_handle);
}

void* CDynamicLibrary::getFunction(const String& name) {
    if (!m_handle)
        return nullptr;
    const std::string symbol = utf8Of(name);
    if (symbol.find('\0') != std::string::npos)
        return nullptr;
    return dlsym(m_handle, symbol.c_str());
}

bool CDynamicLibrary::isLoaded() {
    return m_handle != nullptr;
}

void* CDynamicLibrary::getHandle() {
    return m_handle;
}

} // namespace tessel::win32
