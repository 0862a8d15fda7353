#include "specialFolders.h"

#include "localPath.h"
#include "tessel/CURIError.h"
#include "tessel/stringConv.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <vector>

namespace tessel::win32 {

namespace {

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// An absolute path from the environment, or empty.
std::string absoluteEnv(const char* name) {
    const char* value = getenv(name);
    if (!value || value[0] != '/')
        return std::string();
    return value;
}

std::string passwordHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::string();
    return found->pw_dir;
}

// One line of user-dirs.dirs: XDG_<NAME>_DIR="$HOME/..." or XDG_<NAME>_DIR="/...".
bool parseUserDirLine(const std::string& line, const std::string& name, const std::string& home,
                      std::string& result) {
    size_t at = line.find_first_not_of(" \t");
    const std::string key = "XDG_" + name + "_DIR";
    if (at == std::string::npos || line.compare(at, key.size(), key) != 0)
        return false;
    at = line.find_first_not_of(" \t", at + key.size());
    if (at == std::string::npos || line[at] != '=')
        return false;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line[at] != '"')
        return false;
    ++at;
    std::string path;
    if (line.compare(at, 5, "$HOME") == 0 && (line[at + 5] == '/' || line[at + 5] == '"')) {
        path = home;
        at += 5;
    } else if (line[at] != '/') {
        return false;
    }
    for (; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\' && at + 1 < line.size())
            ++at;
        path += line[at];
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    result = path;
    return true;
}

[[noreturn]] void refuse(const std::string& path) {
    throw CFileAccessDeniedError(*toFileURI(path, true));
}

} // namespace

std::string homeFolder() {
    std::string home = absoluteEnv("HOME");
    if (home.empty())
        home = passwordHome();
    return withSlash(home.empty() ? std::string("/") : home);
}

std::string xdgConfigHome() {
    const std::string dir = absoluteEnv("XDG_CONFIG_HOME");
    return dir.empty() ? homeFolder() + ".config/" : withSlash(dir);
}

std::string xdgDataHome() {
    const std::string dir = absoluteEnv("XDG_DATA_HOME");
    return dir.empty() ? homeFolder() + ".local/share/" : withSlash(dir);
}

std::string userDirectory(const std::string& name) {
    std::ifstream file(xdgConfigHome() + "user-dirs.dirs");
    std::string home = homeFolder();
    home.pop_back();
    std::string line;
    std::string result;
    // The last setting wins, as when the file is sourced by a shell.
    while (std::getline(file, line))
        parseUserDirLine(line, name, home, result);
    return result.empty() ? result : withSlash(result);
}

std::string userTempFolder() {
    std::string base = absoluteEnv("TMPDIR");
    if (base.empty())
        base = "/tmp";
    // No trailing "/" while testing it: that would make the system follow a link.
    const std::string folder = withSlash(base) + "velmora-" + std::to_string(getuid());
    const std::string path = folder + "/";
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw CFileNotFoundError(*toFileURI(path, true));
        refuse(path);
    }
    // O_NOFOLLOW on the folder itself: a link planted by another user is refused.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        refuse(path);
    struct stat status{};
    const bool own = fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
                     ((status.st_mode & 077) == 0 || fchmod(fd, 0700) == 0);
    close(fd);
    if (!own)
        refuse(path);
    return path;
}

} // namespace tessel::win32
