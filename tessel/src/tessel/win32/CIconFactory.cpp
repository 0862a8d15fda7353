#include "tessel/win32/CIconFactory.h"

#include "tessel/CBase64InStream.h"
#include "tessel/CBase64OutStream.h"
#include "tessel/CException.h"
#include "tessel/CFileCorruptedError.h"
#include "tessel/CStringInStream.h"
#include "tessel/CStringOutStream.h"
#include "tessel/CURI.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CIcon.h"
#include "tessel/win32/iconLoader.h"
#include "tessel/win32/systemIcons.h"

#include <gio/gio.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tessel::win32 {

namespace {

// Embedded icons larger than this on a side are refused as damaged.
constexpr int32_t kMaxEmbeddedSide = 1024;

struct SStandardIcon {
    const char16_t* older;
    const char16_t* newer;
};

const SStandardIcon kStandardIcons[] = {
    {u"winresicon:shell32.dll,-1", u"winresicon:shell32.dll,-1"},
    {u"winresicon:shell32.dll,-2", u"winresicon:imageres.dll,-2"},
    {u"winresicon:shell32.dll,-3", u"winresicon:imageres.dll,-15"},
    {u"winresicon:shell32.dll,-4", u"winresicon:imageres.dll,-5"},
    {u"winresicon:shell32.dll,-5", u"winresicon:imageres.dll,-4"},
    {u"winresicon:shell32.dll,-18", u"winresicon:imageres.dll,-25"},
    {u"winresicon:shell32.dll,-236", u"winresicon:imageres.dll,-113"},
    {u"winresicon:shell32.dll,-44", u"winresicon:imageres.dll,-1024"},
    {u"winresicon:shell32.dll,-242", u"winresicon:shell32.dll,-242"},
    {u"winresicon:shell32.dll,-299", u"winresicon:shell32.dll,-299"},
    {u"winresicon:shell32.dll,-302", u"winresicon:imageres.dll,-61"},
    {u"winresicon:shell32.dll,-319", u"winresicon:shell32.dll,-319"},
    {u"winresicon:explorer.exe,-101", u"winresicon:explorer.exe,-101"},
};

// The theme icons that stand for the standard icons, by kind.
const std::vector<std::string> kStandardThemeNames[] = {
    {"text-x-generic"},
    {"text-x-generic"},
    {"application-x-executable"},
    {"folder"},
    {"folder-open", "folder"},
    {"computer"},
    {"network-workgroup"},
    {"system-search", "edit-find"},
    {"user-trash"},
    {"user-trash-full", "user-trash"},
    {"help-browser", "help-contents"},
    {"system-run", "application-x-executable"},
    {"user-desktop"},
};

std::string utf8Of(const String& text) {
    if (text->isNull())
        return std::string();
    const String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// The decoded text after the scheme: the path of a hierarchical URI, else the opaque part.
String bodyOf(const IURI& uri) {
    const String path = uri.getPath();
    if (!path->isNull() && !path->isEmpty())
        return path;
    const String opaque = uri.getSchemeSpecificPart();
    return opaque->isNull() ? String(u"") : opaque;
}

// The module's file name without ".dll", in lower case: "/C:/Windows/imageres.dll" and
// "IMAGERES" both give "imageres".
std::string moduleNameOf(const String& module) {
    std::string name = lowerAscii(utf8Of(module));
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
        name.erase(name.size() - 4);
    return name;
}

// The theme names of a module's icon, when it is one of the standard icons.
std::vector<std::string> themeNamesOf(const std::string& module, int32_t index) {
    // The first icon a module counts is its default icon.
    if (module == "shell32" && index == 0)
        return kStandardThemeNames[0];
    for (size_t kind = 0; kind < std::size(kStandardIcons); ++kind) {
        for (const char16_t* text : {kStandardIcons[kind].older, kStandardIcons[kind].newer}) {
            const std::string entry = utf8Of(String(text)).substr(std::strlen("winresicon:"));
            const size_t comma = entry.find(',');
            if (moduleNameOf(fromUTF8(entry.substr(0, comma).c_str())) == module &&
                std::atoi(entry.c_str() + comma + 1) == index)
                return kStandardThemeNames[kind];
        }
    }
    return {};
}

int32_t littleEndian32(const uint8_t* bytes) {
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

void putLittleEndian32(uint8_t* bytes, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
}

P<IIcon> iconOf(HICON handle) {
    return handle ? P<IIcon>(make<CIcon>(handle, true)) : P<IIcon>();
}

} // namespace

CIconFactory::CIconFactory() : m_newShellIcons(true) {}

P<IIcon> CIconFactory::loadIcon(const IURI& uri, int32_t width, int32_t height) {
    P<IIcon> icon = tryLoadIcon(uri, width, height);
    if (!icon)
        throw CError(String(u"Error loading icon ").append(const_cast<IURI&>(uri).toString()));
    return icon;
}

P<IIcon> CIconFactory::tryLoadIcon(const IURI& uri, int32_t width, int32_t height) {
    if (uri.isScheme(u"winsysicon")) {
        const int32_t index = parseInt(bodyOf(uri), 10);
        const std::vector<std::string> names = getSystemIconNames(index);
        return names.empty() ? nullptr : iconOf(loadThemeIcon(names, SM_CXSMICON));
    }
    if (uri.isScheme(u"iconfile")) {
        // The loader reads an icon file's first picture; a location's index is not
        // honoured.
        P<IURI> file = make<CURI>(String(u"file"), bodyOf(uri), String(), String(), String(), String(), String());
        const String path = getPathes()->toNativePath(*file, false);
        // A relative name would be looked up in whatever the current folder is.
        if (!path->startsWith(u"/"))
            return nullptr;
        return iconOf(win32::loadIcon(*getPathes()->toURI(path), SM_CXSMICON, SM_CYSMICON,
                                      LR_LOADFROMFILE | LR_SHARED));
    }
    if (uri.isScheme(u"winresicon"))
        return loadResourceIcon(uri, width, height);
    if (uri.isScheme(u"embeddedresourceicon"))
        return loadEmbeddedIcon(uri);
    return iconOf(win32::loadIcon(uri, SM_CXSMICON, SM_CYSMICON, LR_SHARED));
}

P<IIcon> CIconFactory::loadResourceIcon(const IURI& uri, int32_t width, int32_t height) {
    const String body = bodyOf(uri);
    const int32_t comma = body->find(char32_t(','), 0).index;
    String module = body;
    int32_t index = 0;
    if (comma >= 0) {
        module = body->slice(0, comma);
        index = parseIntOrDefault(body->slice(comma + 1, -1), 0, 10);
    }
    const std::vector<std::string> names = themeNamesOf(moduleNameOf(module), index);
    if (names.empty())
        return nullptr;
    const int32_t size = (width == 16 || height == 16) ? SM_CXSMICON : SM_CXICON;
    return iconOf(loadThemeIcon(names, size));
}

P<IIcon> CIconFactory::loadEmbeddedIcon(const IURI& uri) {
    const std::string text = utf8Of(bodyOf(uri));
    P<CBase64InStream> input = make<CBase64InStream>(make<CStringInStream>(text.c_str()).get());
    uint8_t header[8];
    input->readExactly(header, 8);
    const int64_t width = littleEndian32(header);
    const int64_t height = littleEndian32(header + 4);
    // Four characters carry three bytes; the pixels must at least have a byte each before
    // anything is allocated for them.
    const int64_t bytesLeft = int64_t(text.size()) * 3 / 4 - 8;
    if (width < 1 || height < 1 || width > kMaxEmbeddedSide || height > kMaxEmbeddedSide ||
        width * height > bytesLeft)
        throw CFileCorruptedError(&uri);
    SIconImage image;
    image.width = int32_t(width);
    image.height = int32_t(height);
    image.rgba.resize(size_t(width * height * 4));
    input->readExactly(image.rgba.data(), int32_t(image.rgba.size()));
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        std::swap(image.rgba[i], image.rgba[i + 2]);
    return iconOf(createIcon(std::move(image)));
}

P<IURI> CIconFactory::getStandardIconURI(int32_t kind) {
    if (kind < 0 || size_t(kind) >= std::size(kStandardIcons))
        return make<CURI>(String(u"winresicon:shell32,-1"));
    const SStandardIcon& icon = kStandardIcons[size_t(kind)];
    return make<CURI>(String(m_newShellIcons ? icon.newer : icon.older));
}

P<IURI> CIconFactory::createEmbeddedIconURI(const void* pixels, int32_t stride, int32_t height) {
    const int64_t rowBytes = std::llabs(int64_t(stride));
    if (rowBytes > int64_t(kMaxEmbeddedSide) * 4 || height > kMaxEmbeddedSide || (height > 0 && !pixels))
        throw CInvalidArgError(u"pixels", u"createEmbeddedIconURI", this);
    P<CStringOutStream> text = make<CStringOutStream>();
    {
        P<CBase64OutStream> base64 = make<CBase64OutStream>(text.get());
        uint8_t header[8];
        putLittleEndian32(header, int32_t(rowBytes / 4));
        putLittleEndian32(header + 4, height);
        base64->write(header, 8);
        const uint8_t* row = static_cast<const uint8_t*>(pixels);
        for (int32_t i = 0; i < height; ++i, row += stride)
            base64->write(row, int32_t(rowBytes));
        base64->flush();
    }
    String body = text->getString();
    // The Base64 text ends with a zero byte.
    const int32_t end = body->find(char32_t(0), 0).index;
    if (end >= 0)
        body = body->slice(0, end);
    return make<CURI>(String(u"embeddedresourceicon"), body, String(), String(), String(), String(), String());
}

P<IURI> makeShellIconURI(const IURI& uri, bool /*large*/) {
    try {
        const std::string path = utf8Of(getPathes()->toNativePath(uri, false));
        if (path.empty())
            return nullptr;
        std::string contentType;
        GFile* file = g_file_new_for_path(path.c_str());
        if (GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE,
                                                nullptr, nullptr)) {
            if (const char* type = g_file_info_get_content_type(info))
                contentType = type;
            g_object_unref(info);
        }
        g_object_unref(file);
        // A file that is not there is known by its name alone.
        if (contentType.empty() && uri.isFolder())
            contentType = "inode/directory";
        if (contentType.empty()) {
            gchar* guessed = g_content_type_guess(path.c_str(), nullptr, 0, nullptr);
            if (guessed)
                contentType = guessed;
            g_free(guessed);
        }
        const int32_t index = systemIconOfContentType(contentType);
        return index < 0 ? nullptr : makeSystemIconURI(index);
    } catch (const CException&) {
        return nullptr;
    }
}

P<IURI> makeFileSystemIconURI() {
    // A drive: a grey case with a dark slot and a green light, on a transparent ground.
    static const char* const kRows[16] = {
        "................", "................", "................", "................",
        "................", ".DDDDDDDDDDDDDD.", "DLLLLLLLLLLLLLLD", "DLMMMMMMMMMMMMMD",
        "DLMMMMMMMMMMMMMD", "DLMSSSSSSSMMGGMD", "DLMMMMMMMMMMMMMD", "DMMMMMMMMMMMMMMD",
        ".DDDDDDDDDDDDDD.", "................", "................", "................",
    };
    static const uint32_t kPalette[][2] = {
        {'.', 0x00000000u}, {'D', 0xFF404040u}, {'L', 0xFFE0E0E0u},
        {'M', 0xFFB0B0B0u}, {'S', 0xFF202020u}, {'G', 0xFF30C030u},
    };
    // Pixels are 0xAARRGGBB; the table below holds them as red, green, blue, alpha bytes.
    uint8_t table[256 * 4];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t argb = 0;
            for (const auto& entry : kPalette)
                if (entry[0] == uint32_t(kRows[y][x]))
                    argb = entry[1];
            uint8_t* pixel = table + (y * 16 + x) * 4;
            pixel[0] = uint8_t(argb >> 16);
            pixel[1] = uint8_t(argb >> 8);
            pixel[2] = uint8_t(argb);
            pixel[3] = uint8_t(argb >> 24);
        }
    std::vector<uint8_t> buffer(4096, 0);
    for (int i = 0; i < 256; ++i) {
        buffer[size_t(i) * 4] = table[i * 4 + 2];
        buffer[size_t(i) * 4 + 1] = table[i * 4 + 1];
        buffer[size_t(i) * 4 + 2] = table[i * 4];
        buffer[size_t(i) * 4 + 3] = table[i * 4 + 3];
    }
    return getIconFactory()->createEmbeddedIconURI(buffer.data(), 64, 16);
}

} // namespace tessel::win32
