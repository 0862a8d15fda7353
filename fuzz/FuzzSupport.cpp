#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace fuzz {

namespace {

// Removes the scratch folder when the process ends normally.
struct SScratch {
    std::string path;
    SScratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavistrel-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make the fuzz scratch folder");
        path = pattern;
    }
    ~SScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

const std::string& scratchFolder() {
    static SScratch scratch;
    return scratch.path;
}

std::string writeScratchFile(const char* name, const uint8_t* data, size_t size) {
    const std::string path = scratchFolder() + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot write " + path);
    size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, data + done, size - done);
        if (written <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + path);
        }
        done += size_t(written);
    }
    ::close(fd);
    return path;
}

} // namespace fuzz
