#include "playlist/playlistHelpers.h"

#include "textSupport.h"

#include "tessel/CURI.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"

#include <algorithm>

namespace playlist {

using tessel::P;
using tessel::String;

namespace {

bool isSlash(char16_t c) {
    return c == u'/' || c == u'\\';
}

bool isDriveLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

P<tessel::IURI> fileURI(const std::u16string& host, const std::u16string& path) {
    return tessel::make<tessel::CURI>(String(u"file"), detail::stringOf(path), detail::stringOf(host), String(),
                                      String(), String(), String());
}

} // namespace

P<tessel::IURI> resolveEntryLocation(const String& entry, const tessel::IURI* folder) {
    if (detail::isNullOrEmpty(entry))
        return nullptr;
    std::u16string text = detail::wideOf(entry);
    const size_t scheme = text.find(u"://");
    if (scheme != std::u16string::npos && scheme > 0)
        return tessel::make<tessel::CURI>(entry);

    P<tessel::IURI> location;
    if (text.size() >= 2 && isSlash(text[0]) && isSlash(text[1])) {
        // A share: \\server\share\... or //server/share/...
        std::replace(text.begin(), text.end(), u'\\', u'/');
        const size_t start = text.find_first_not_of(u'/');
        if (start == std::u16string::npos)
            return nullptr;
        const size_t slash = text.find(u'/', start);
        const std::u16string host = text.substr(start, slash == std::u16string::npos ? std::u16string::npos : slash - start);
        const std::u16string path = slash == std::u16string::npos ? std::u16string(u"/") : text.substr(slash);
        location = fileURI(host, path);
    } else if (text.size() >= 2 && isDriveLetter(text[0]) && text[1] == u':') {
        std::replace(text.begin(), text.end(), u'\\', u'/');
        std::u16string path = u"/" + text.substr(0, 2) + u"/";
        path += text.substr(text.size() > 2 && text[2] == u'/' ? 3 : 2);
        location = fileURI(u"", path);
    } else if (text[0] == u'/') {
        // Our own writers store absolute POSIX paths.
        location = tessel::getPathes()->toURI(entry);
    } else {
        // Rooted without a drive: taken relative to the playlist's folder.
        if (text[0] == u'\\')
            text.insert(0, u".");
        std::replace(text.begin(), text.end(), u'\\', u'/');
        location = tessel::getPathes()->toURI(detail::stringOf(text));
    }
    if (location && location->isRelative() && folder && !folder->isEmpty() && !folder->isRelative())
        location->resolve(*folder);
    return location;
}

String uriToPathText(const tessel::IURI* uri) {
    if (!uri || uri->isEmpty())
        return String();
    return tessel::getPathes()->toNativePath(*uri, true);
}

String defaultTitle(const tessel::IURI* uri) {
    if (!uri)
        return String(u"");
    String name = uri->getFileName();
    if (name->isNull())
        return String(u"");
    const int32_t cut = uri->getExtension()->getLength();
    const int32_t length = name->getLength();
    return cut > 0 && cut <= length ? String(name->slice(0, length - cut)) : name;
}

} // namespace playlist
