#include "tessel/win32/CChmHelp.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/localPath.h"

#include <gio/gio.h>
#include <sys/stat.h>

namespace tessel::win32 {

namespace {

bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "/x/manual.chm" gives "/x/manual/"; empty when the help is not a local file or no such
// folder exists.
std::string htmlFolderOf(const IURI& uri) {
    std::string path = toLocalPath(uri);
    if (path.empty())
        return {};
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        std::string extension = path.substr(dot);
        for (char& c : extension)
            c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (extension == ".chm")
            path.erase(dot);
    }
    if (!isFolder(path))
        return {};
    return path + "/";
}

String utf8Text(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

P<IURI> fileURI(const String& path, const String& fragment) {
    return make<CURI>(String(u"file"), path, String(u""), String(), String(), String(), fragment);
}

} // namespace

CChmHelp::CChmHelp(const IURI& uri) : m_uri(uri.clone()) {}

String CChmHelp::topicToPage(const String& topic) {
    if (topic->isEmpty())
        return String(u"");
    String page = topic->replace(U'.', U'_');
    page = page->replace(U'/', U'_');
    IString::Position hash = page->find(U'#');
    if (hash.index < 0)
        return page + u".htm";
    return String(page->splice(u".htm", hash.index, 0));
}

P<IURI> CChmHelp::getTopicURI(const String& topic) const {
    const std::string folder = htmlFolderOf(*m_uri);
    if (folder.empty())
        throw CMethodNotImplementedError(u"CChmHelp::showTopic");
    if (topic->isEmpty()) {
        for (const char* start : {"index.htm", "index.html"}) {
            if (isFile(folder + start))
                return fileURI(utf8Text(folder + start), String());
        }
        return fileURI(utf8Text(folder), String());
    }
    const String page = topicToPage(topic);
    IString::Position hash = page->find(U'#');
    if (hash.index < 0)
        return fileURI(utf8Text(folder).append(page), String());
    return fileURI(utf8Text(folder).append(String(page->slice(0, hash.index))),
                   String(page->slice(hash.index + 1, -1)));
}

void CChmHelp::showTopic(const String& topic) {
    P<IURI> uri = getTopicURI(topic);
    const String text = toUTF8(uri->toASCIIString());
    const std::string utf8(reinterpret_cast<const char*>(text->getData()), size_t(text->getByteLength()));
    GError* error = nullptr;
    g_app_info_launch_default_for_uri(utf8.c_str(), nullptr, &error);
    if (error)
        g_error_free(error);
}

} // namespace tessel::win32
