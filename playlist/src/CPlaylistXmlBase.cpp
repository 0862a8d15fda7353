#include "playlist/CPlaylistXmlBase.h"

#include "textSupport.h"
#include "xmlSupport.h"

#include "tessel/CException.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/numberText.h"
#include "tessel/tinyXmlSupport.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace playlist {

using tessel::String;

namespace {

// Large libraries run to tens of megabytes; TinyXML needs several times the file's size.
constexpr off_t kMaxDocumentBytes = off_t(256) << 20;

[[noreturn]] void throwLoadError(const tessel::IURI& uri) {
    throw tessel::CException(String(u"Error loading playlist: ").append(const_cast<tessel::IURI&>(uri).toString()));
}

// The whole regular file, line ends made LF as TinyXML's own file loading does; false
// for anything that cannot be read.
bool readDocument(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxDocumentBytes;
    std::string bytes;
    if (ok) {
        bytes.resize(size_t(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        bytes.resize(done);
    }
    ::close(fd);
    if (!ok)
        return false;
    text.clear();
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            text.push_back('\n');
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            text.push_back(bytes[i]);
        }
    }
    return true;
}

} // namespace

CPlaylistXmlBase::CPlaylistXmlBase(int32_t kind) : CPlaylistBase(kind) {}

void CPlaylistXmlBase::load(const tessel::IURI& uri) {
    const String path = tessel::getPathes()->toNativePath(uri, false);
    std::string text;
    if (path->isEmpty() || !readDocument(detail::utf8Of(path), text) ||
        !tessel::isXmlNestingWithinLimit(text.data(), text.size()))
        throwLoadError(uri);
    TiXmlDocument document;
    {
        tessel::CTinyXmlLock lock(true);
        tessel::parseTinyXml(document, text, TIXML_ENCODING_UNKNOWN);
    }
    if (document.Error())
        throwLoadError(uri);
    parseDocument(document.RootElement(), uri);
}

namespace detail {

String textOf(const TiXmlElement* element) {
    const char* text = element ? element->GetText() : nullptr;
    return text ? fromUtf8(text) : String();
}

String attributeOf(const TiXmlElement* element, const char* name) {
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? fromUtf8(value) : String();
}

TiXmlElement* addTextElement(TiXmlNode& parent, const char* name, const std::string& text) {
    auto* element = new TiXmlElement(name);
    element->LinkEndChild(new TiXmlText(text));
    parent.LinkEndChild(element);
    return element;
}

std::string printed(const TiXmlNode& node) {
    tessel::CTinyXmlLock lock(true);
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    node.Accept(&printer);
    return printer.Str();
}

double secondsFromMilliseconds(const String& text) {
    if (text->isNull())
        return -1;
    const double value = tessel::parseDoubleOr(text, -1);
    return value >= 0 && std::isfinite(value) ? value / 1000 : -1;
}

} // namespace detail

} // namespace playlist
