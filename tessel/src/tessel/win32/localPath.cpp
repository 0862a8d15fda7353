#include "tessel/win32/localPath.h"

#include "tessel/CURI.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"

namespace tessel::win32 {

std::string toLocalPath(const IURI& uri) {
    if (uri.hasScheme() && !uri.isScheme(u"file"))
        return {};
    if (uri.hasHost() && !uri.getHost()->isEmpty() && !uri.getHost()->equalsNoCase("localhost"))
        return {};
    String path = uri.getPath();
    if (path->isEmpty())
        return {};
    String utf8 = toUTF8(path);
    std::string result(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
    if (result.find('\0') != std::string::npos)
        return {};
    return result;
}

P<IURI> toFileURI(const std::string& path, bool folder) {
    std::string text = path;
    if (folder && (text.empty() || text.back() != '/'))
        text.push_back('/');
    return make<CURI>(String(u"file"), fromUTF8(text.c_str(), int32_t(text.size())), String(u""), String(), String(),
                      String(), String());
}

} // namespace tessel::win32

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace tessel::win32 {

namespace {

std::string canonicalOf(const std::string& path) {
    if (path.empty() || path == "/")
        return "/";
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        return resolved;
    size_t slash = path.find_last_of('/');
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    std::string name = path.substr(slash + 1);
    std::string base = canonicalOf(parent);
    if (name.empty() || name == ".")
        return base;
    return base == "/" ? "/" + name : base + "/" + name;
}

} // namespace

std::string canonicalPath(const IURI& uri) {
    std::string path = toLocalPath(uri);
    if (path.empty())
        return {};
    if (path.front() != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return {};
        path = std::string(cwd) + "/" + path;
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return canonicalOf(path);
}

} // namespace tessel::win32
