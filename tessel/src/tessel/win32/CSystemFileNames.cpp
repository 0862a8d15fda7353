// The system service's cleaning of file names and paths, and where an item of a copied
// tree lands in a target folder. The names go to discs and memory sticks, so the other
// system's forbidden characters are removed here too.

#include "tessel/win32/CSystem.h"

#include "tessel/CURI.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/utf8Text.h"
#include "tessel/utf8Sequence.h"

#include <cstdio>
#include <string>

namespace tessel::win32 {

namespace {

bool isForbidden(char32_t character, bool inPath) {
    if (character < 32 || character == 127)
        return true;
    switch (character) {
    case U'<':
    case U'>':
    case U':':
    case U'"':
    case U'\\':
    case U'|':
    case U'?':
    case U'*':
        return true;
    case U'/':
        return !inPath;
    default:
        return false;
    }
}

void appendUtf8(std::string& out, char32_t c) {
    uint8_t bytes[4];
    out.append(reinterpret_cast<const char*>(bytes), size_t(utf8EncodeSequence(c, bytes)));
}

// The text with every forbidden character replaced, then trimmed of spaces. A null
// replacement escapes the character's UTF-8 bytes as "%XX"; an empty one drops it.
String cleanText(const String& text, const String& replacement, bool inPath, bool allowDriveColon) {
    if (text->isNull())
        return text;
    const bool escape = replacement->isNull();
    const std::string substitute = utf8Of(replacement);
    // The drive colon of "C:" or "/C:", counted in UTF-16 units as the other system did.
    const int32_t driveColonAt = !allowDriveColon ? -1 : text->startsWith(u"/") ? 2 : 1;
    std::string out;
    int32_t unit = 0;
    IString::Position position = IString::START;
    for (int32_t i = 0; i < text->getLength(); ++i) {
        const char32_t c = text->next(position);
        if (!isForbidden(c, inPath) || (c == U':' && unit == driveColonAt)) {
            appendUtf8(out, c);
        } else if (escape) {
            std::string bytes;
            appendUtf8(bytes, c);
            for (unsigned char byte : bytes) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", byte);
                out += hex;
            }
        } else {
            out += substitute;
        }
        unit += c >= 0x10000 ? 2 : 1;
    }
    return stringOfUtf8(trimSpaces(out));
}

bool hasDotSegment(const String& path) {
    const std::string text = utf8Of(path);
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find('/', start);
        const std::string segment = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment == "." || segment == "..")
            return true;
        if (slash == std::string::npos)
            return false;
        start = slash + 1;
    }
}

bool isFolderBase(IURI* uri) {
    return uri && !uri->isEmpty() && !uri->isRelative() && uri->hasPath() && uri->getPath()->endsWith(u"/");
}

String withoutLeadingSlash(const String& path) {
    const std::string text = utf8Of(path);
    return text.empty() || text[0] != '/' ? path : stringOfUtf8(text.substr(1));
}

} // namespace

String CSystem::makeValidFileName(const String& name, const String& replacement) {
    return cleanText(name, replacement, false, false);
}

String CSystem::makeValidPath(const String& path, const String& replacement, bool allowDriveColon) {
    return cleanText(path, replacement, true, allowDriveColon);
}

P<IURI> CSystem::getTargetURI(IURI* source, IURI* sourceBase, IURI* targetFolder) {
    if (!source || source->isEmpty())
        return nullptr;
    if ((!source->isRelative() && !isFolderBase(sourceBase)) || !isFolderBase(targetFolder))
        return nullptr;
    P<CURI> reference = make<CURI>(*source);
    if (!reference->isRelative())
        reference->relativize(*sourceBase);
    if (!reference->isRelative())
        return nullptr;

    const String baseScheme = sourceBase && sourceBase->hasScheme() ? sourceBase->getScheme() : String(u"");
    if (targetFolder->isScheme(u"file") && !targetFolder->getScheme()->equalsNoCase(baseScheme)) {
        String path = makeValidPath(withoutLeadingSlash(reference->hasPath() ? reference->getPath() : String(u"")),
                                    String(), false);
        path = String::replaceAll(path, String(u"%"), String(u"_"));
        reference = make<CURI>(String(), path, String(), String(), String(), String(), String());
    }
    if ((targetFolder->isScheme(u"wpd") || targetFolder->isScheme(u"wmd")) && targetFolder->hasFragment()) {
        const String path = withoutLeadingSlash(reference->hasPath() ? reference->getPath() : String(u""));
        reference = make<CURI>(String(), path, String(), String(), String(), String(), targetFolder->getFragment());
    }

    // Names from devices and archives must not climb out of the target folder.
    if (reference->hasAuthority() || (reference->hasPath() && (reference->getPath()->startsWith(u"/") ||
                                                               hasDotSegment(reference->getPath()))))
        return nullptr;
    P<IURI> result = make<CURI>(*targetFolder, *reference);
    if (!result->hasPath() || !result->getPath()->startsWith(targetFolder->getPath()))
        return nullptr;
    return result;
}

} // namespace tessel::win32
