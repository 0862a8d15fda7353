#include "loadXmlFile.h"

#include "tessel/tinyXmlSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

namespace kiln {

namespace {

bool readFile(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxXmlFileSize) {
        ::close(fd);
        return false;
    }
    bytes.resize(size_t(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            break;
        done += size_t(got);
    }
    ::close(fd);
    bytes.resize(done);
    return true;
}

} // namespace

bool loadXmlFile(TiXmlDocument& document, const std::string& path) {
    std::string bytes;
    if (!readFile(path, bytes) || bytes.empty())
        return false;
    // As TinyXML's file loading: "\r\n" and a lone "\r" become "\n".
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            text += bytes[i];
        }
    }
    if (!tessel::isXmlNestingWithinLimit(text.data(), text.size()))
        return false;
    tessel::CTinyXmlLock lock(true);
    tessel::parseTinyXml(document, text, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

} // namespace kiln
