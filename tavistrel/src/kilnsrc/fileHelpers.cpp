#include "kilnsrc/fileHelpers.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace kiln {

std::string NativePath(const CString& path) {
    std::string native = ToUtf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool FileExists(const CString& path) {
    struct stat info;
    return !path.empty() && ::stat(NativePath(path).c_str(), &info) == 0;
}

bool IsDirectory(const CString& path) {
    struct stat info;
    return !path.empty() && ::stat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void SplitPath(const CString& path, CString& folder, CString& name) {
    const size_t split = path.find_last_of(u"\\/");
    if (split == CString::npos) {
        folder.clear();
        name = path;
        return;
    }
    folder = path.substr(0, split + 1);
    name = path.substr(split + 1);
}

std::vector<CString> ListSubFolders(const CString& folder) {
    std::vector<std::string> names;
    std::string base = NativePath(folder);
    if (!base.empty() && base.back() != '/')
        base += '/';
    if (DIR* dir = ::opendir(base.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat info;
            if (::stat((base + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::vector<CString> result;
    result.reserve(names.size());
    for (const std::string& name : names)
        result.push_back(ToCString(name));
    return result;
}

} // namespace kiln
