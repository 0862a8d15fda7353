#include "tessel/win32/CPathes.h"

#include "tessel/CURI.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel::win32 {

namespace {

std::string utf8Of(const String& text) {
    String utf8 = toUTF8(text);
    const int32_t length = utf8->getByteLength();
    return length > 0 ? std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(length)) : std::string();
}

String stringOf(const std::string& utf8) {
    return wcharFromUTF8(utf8.data(), int32_t(utf8.size()));
}

String orEmpty(const String& text) {
    return text->isNull() ? String(u"") : text;
}

// The home folder without trailing slashes; empty when unknown or the root, which
// would make every absolute path "below" it.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return {};
    std::string folder = home;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

String CPathes::toNativePath(const IURI& uri, bool allowOther) {
    if (uri.isEmpty())
        return u"";
    const bool local = !uri.hasScheme() || uri.isScheme(u"file");
    // A file on another machine has no path here.
    const bool remote = uri.hasHost() && !uri.getHost()->isEmpty();
    if (!local || remote)
        return allowOther ? const_cast<IURI&>(uri).toString() : String(u"");
    const String path = orEmpty(uri.getPath());
    // An escaped zero cannot stand in a path.
    if (path->find(char32_t(0)) != IString::NOT_FOUND)
        return u"";
    return path;
}

P<IURI> CPathes::toURI(const String& path) {
    if (path->startsWith(u"/"))
        return make<CURI>(String(u"file"), path, String(u""), String(), String(), String(), String());
    return make<CURI>(String(), path, String(), String(), String(), String(), String());
}

bool CPathes::isRelativePath(const String& path) {
    return !path->startsWith(u"/");
}

String CPathes::getPathSeparator() {
    return u"/";
}

bool CPathes::fileExists(const IURI& uri) {
    const String path = toNativePath(uri, false);
    if (path->isEmpty())
        return false;
    const std::string native = utf8Of(path);
    // Devices and pipes are never opened: that could block or have effects.
    struct stat info {};
    if (stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular;
}

bool CPathes::checkFileName(const String& name, String& invalid) {
    bool valid = true;
    IString::Position pos = IString::START;
    const int32_t length = name->getLength();
    for (int32_t i = 0; i < length; ++i) {
        const char32_t c = name->next(pos);
        switch (c) {
        case U'"': case U'*': case U'/': case U':': case U'<': case U'>': case U'?': case U'\\': case U'|': {
            valid = false;
            if (!invalid->isEmpty())
                invalid.append(u", ");
            const char16_t text[2] = {char16_t(c), 0};
            invalid.append(fromWChar(text, 1));
            break;
        }
        default:
            break;
        }
    }
    return valid;
}

bool CPathes::isSameOrBelow(const IURI& uri, const IURI& base) {
    const CURI item(uri);
    const CURI folder(base);
    if (!item.hasScheme() || !folder.hasScheme() || !(item.getScheme() == folder.getScheme()))
        return false;
    // Decoded first, so that escaped dots count as the dot segments the system sees.
    String itemPath = orEmpty(item.getPath());
    String folderPath = orEmpty(folder.getPath());
    CURI::removeDotSegments(itemPath);
    CURI::removeDotSegments(folderPath);
    if (folderPath->endsWith(u"/"))
        return itemPath->startsWith(folderPath);
    return itemPath == folderPath;
}

String CPathes::expandEnvironmentStrings(const String& text) {
    if (text->find(char32_t('%')) == IString::NOT_FOUND)
        return text;
    const std::string in = utf8Of(text);
    std::string out;
    size_t at = 0;
    while (at < in.size()) {
        const size_t open = in.find('%', at);
        const size_t close = open == std::string::npos ? std::string::npos : in.find('%', open + 1);
        if (close == std::string::npos) {
            out.append(in, at, std::string::npos);
            break;
        }
        out.append(in, at, open - at);
        const std::string name = in.substr(open + 1, close - open - 1);
        const char* value = name.empty() || name.find('\0') != std::string::npos ? nullptr : std::getenv(name.c_str());
        if (value) {
            out += value;
            at = close + 1;
        } else {
            // Left as it is; its closing sign may open the next name.
            out.append(in, open, close - open);
            at = close;
        }
    }
    return stringOf(out);
}

String CPathes::unexpandEnvironmentStrings(const String& text) {
    const std::string home = homeFolder();
    if (home.empty())
        return text;
    const std::string in = utf8Of(text);
    if (in.compare(0, home.size(), home) != 0 || (in.size() > home.size() && in[home.size()] != '/'))
        return text;
    return stringOf("%HOME%" + in.substr(home.size()));
}

} // namespace tessel::win32
