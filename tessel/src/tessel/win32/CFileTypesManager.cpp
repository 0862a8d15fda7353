#include "tessel/win32/CFileTypesManager.h"

#include "tessel/IIconFactory.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CFileType.h"
#include "tessel/win32/localPath.h"
#include "tessel/win32/systemIcons.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tessel::win32 {

namespace {

// GLib reads the shared-mime tables once per process and drops a few bytes of the first
// reading when it checks them again; leak checks would report that as ours.
#if defined(__SANITIZE_ADDRESS__)
using MimeTablesScope = __lsan::ScopedDisabler;
#else
struct MimeTablesScope {
    MimeTablesScope() {}
};
#endif

using GText = std::unique_ptr<gchar, decltype(&g_free)>;

std::string utf8Of(const String& text) {
    if (text->isNull())
        return std::string();
    const String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

std::string keyOf(const String& text) {
    return utf8Of(text.foldCase());
}

// The content type a file name suggests; empty when the database does not know it.
std::string guessContentType(const std::string& fileName, bool acceptUncertain) {
    MimeTablesScope mimeTables;
    gboolean uncertain = FALSE;
    GText type(g_content_type_guess(fileName.c_str(), nullptr, 0, &uncertain), &g_free);
    if (!type || (uncertain && !acceptUncertain))
        return std::string();
    const std::string result = type.get();
    return result == "application/octet-stream" ? std::string() : result;
}

String descriptionOf(const std::string& contentType) {
    if (contentType.empty())
        return String(u"");
    MimeTablesScope mimeTables;
    GText description(g_content_type_get_description(contentType.c_str()), &g_free);
    return description ? fromUTF8(description.get()) : String(u"");
}

// The default program's name and, when it is found on the search path, its file.
void setApplicationOf(CFileType& type, const std::string& contentType) {
    MimeTablesScope mimeTables;
    GAppInfo* application = g_app_info_get_default_for_type(contentType.c_str(), FALSE);
    if (!application)
        return;
    if (const char* name = g_app_info_get_display_name(application))
        type.setApplicationName(fromUTF8(name));
    const char* executable = g_app_info_get_executable(application);
    if (executable && *executable) {
        GText path(g_find_program_in_path(executable), &g_free);
        if (path)
            type.setApplication(toFileURI(path.get(), false).get());
    }
    g_object_unref(application);
}

struct SGroup {
    int32_t perceivedType;
    const char16_t* key;
    const char16_t* defaultText;
};

const SGroup kGroups[] = {
    {2, u"tessel.CFileTypesManager.ImageFiles", u"Image Files"},
    {3, u"tessel.CFileTypesManager.AudioFiles", u"Audio Files"},
    {4, u"tessel.CFileTypesManager.VideoFiles", u"Video Files"},
    {1, u"tessel.CFileTypesManager.TextFiles", u"Text Files"},
    {5, u"tessel.CFileTypesManager.CompressedFiles", u"Compressed Files"},
    {7, u"tessel.CFileTypesManager.SystemFiles", u"System Files"},
};

const char* const kArchiveTypes[] = {
    "application/zip", "application/x-7z-compressed", "application/vnd.rar", "application/x-rar",
    "application/x-rar-compressed", "application/x-tar", "application/gzip", "application/x-gzip",
    "application/x-bzip", "application/x-bzip2", "application/x-xz", "application/x-lzma", "application/x-lzip",
    "application/x-compress", "application/zstd", "application/x-zstd", "application/x-lz4",
    "application/x-compressed-tar", "application/x-cpio", "application/x-archive", "application/x-lha",
    "application/x-arj", "application/vnd.ms-cab-compressed", "application/x-cab", "application/x-ace",
    "application/x-stuffit",
};

const char* const kProgramTypes[] = {
    "application/x-executable", "application/x-pie-executable", "application/x-sharedlib",
    "application/x-ms-dos-executable", "application/x-msdownload", "application/x-dosexec",
    "application/x-ms-ne-executable", "application/vnd.microsoft.portable-executable", "application/x-msi",
    "application/x-object",
};

bool isOneOf(const std::string& contentType, const char* const* begin, const char* const* end) {
    for (const char* const* type = begin; type != end; ++type)
        if (g_content_type_is_a(contentType.c_str(), *type))
            return true;
    return false;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The data folders in the order the XDG rules give them.
std::vector<std::string> dataFolders() {
    std::vector<std::string> folders;
    const char* home = getenv("XDG_DATA_HOME");
    if (home && *home == '/')
        folders.emplace_back(home);
    else if (const char* user = getenv("HOME"); user && *user)
        folders.push_back(std::string(user) + "/.local/share");
    const char* system = getenv("XDG_DATA_DIRS");
    const std::string list = system && *system ? system : "/usr/local/share/:/usr/share/";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start && list[start] == '/')
            folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

} // namespace

std::vector<std::string> CFileTypesManager::listRegisteredExtensions() {
    // The database lists a few thousand globs; far more lines mean something else.
    constexpr size_t kMaxLines = 1000000;
    std::map<std::string, std::string> extensions;
    for (const std::string& folder : dataFolders()) {
        std::ifstream globs(folder + "/mime/globs2");
        std::string line;
        for (size_t lines = 0; lines < kMaxLines && std::getline(globs, line); ++lines) {
            if (line.empty() || line[0] == '#')
                continue;
            // weight:type:glob[:flags]
            const size_t first = line.find(':');
            const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
            if (second == std::string::npos)
                continue;
            std::string glob = line.substr(second + 1);
            glob = glob.substr(0, glob.find(':'));
            if (glob.size() < 3 || glob[0] != '*' || glob[1] != '.' ||
                glob.find_first_of("*?[]./\\", 2) != std::string::npos)
                continue;
            // Registry keys ignore case: the first spelling stays.
            const std::string extension = glob.substr(1);
            std::string key = extension;
            for (char& c : key)
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            extensions.emplace(key, extension);
        }
    }
    std::vector<std::string> result;
    for (const auto& [key, extension] : extensions)
        result.push_back(extension);
    return result;
}

int32_t CFileTypesManager::perceivedTypeOf(const std::string& contentType) {
    if (contentType.empty())
        return 0;
    MimeTablesScope mimeTables;
    if (isOneOf(contentType, std::begin(kArchiveTypes), std::end(kArchiveTypes)))
        return 5;
    if (isOneOf(contentType, std::begin(kProgramTypes), std::end(kProgramTypes)))
        return 7;
    if (startsWith(contentType, "image/"))
        return 2;
    if (startsWith(contentType, "audio/"))
        return 3;
    if (startsWith(contentType, "video/"))
        return 4;
    if (startsWith(contentType, "text/") || g_content_type_is_a(contentType.c_str(), "text/plain"))
        return 1;
    return 0;
}

bool CFileTypesManager::forEachFileType(IFileTypeVisitor* visitor, int32_t argument) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_loaded)
        return enumerate(visitor, argument);
    if (!visitor)
        return true;
    // A copy: the visitor may ask the manager for more.
    const std::vector<P<IFileType>> types = m_fileTypes;
    for (const P<IFileType>& type : types)
        if (!visitor->visit(type.get(), argument))
            return false;
    return true;
}

bool CFileTypesManager::enumerate(IFileTypeVisitor* visitor, int32_t argument) {
    m_fileTypes.clear();
    m_perceivedTypes.clear();
    for (const std::string& extension : listRegisteredExtensions()) {
        if (extension.size() <= 1)
            continue;
        const std::string contentType = guessContentType("file" + extension, true);
        P<CFileType> type =
            make<CFileType>(SShellFileInfo{systemIconOfContentType(contentType), descriptionOf(contentType)});
        type->addExtension(fromUTF8(extension.c_str(), int32_t(extension.size())));
        if (const int32_t perceived = perceivedTypeOf(contentType)) {
            type->setPerceivedType(perceived);
            m_perceivedTypes[perceived].push_back(m_fileTypes.size());
        }
        m_fileTypes.push_back(type);
        if (visitor && !visitor->visit(type.get(), argument))
            return false;
    }
    for (const SGroup& group : kGroups) {
        P<CFileType> entry = make<CFileType>();
        entry->setName(localize(group.key, group.defaultText));
        entry->setPerceivedType(group.perceivedType);
        entry->setGroup(true);
        bool hasExtension = false;
        for (size_t position : m_perceivedTypes[group.perceivedType]) {
            CFileType* member = checkedCast<CFileType>(m_fileTypes[position].get());
            if (entry->getSystemIconIndex() < 1)
                entry->setSystemIconIndex(member->getSystemIconIndex());
            P<IConstEnum> extensions = member->getExtensions();
            while (extensions->hasMoreElements()) {
                entry->addExtension(String(checkedCast<IString>(extensions->next().get())));
                hasExtension = true;
            }
        }
        if (!hasExtension)
            continue;
        m_fileTypes.push_back(entry);
        if (visitor)
            visitor->visit(entry.get(), argument);
    }
    m_loaded = true;
    return true;
}

P<IFileType> CFileTypesManager::getFileType(const String& extension) {
    const std::string key = keyOf(extension);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto cached = m_cache.find(key);
    if (cached != m_cache.end())
        return cached->second;

    std::string contentType;
    if (key == "directory")
        contentType = "inode/directory";
    else if (key.size() > 1 && key[0] == '.')
        contentType = guessContentType("file" + utf8Of(extension), false);
    const String description = descriptionOf(contentType);
    if (description->isEmpty())
        return nullptr;
    P<CFileType> type = make<CFileType>(SShellFileInfo{-1, description});
    type->addExtension(extension);
    setApplicationOf(*type, contentType);
    if (key == ".exe") {
        type->setIconURI(getIconFactory()->getStandardIconURI(2).get());
    } else {
        const int32_t icon = systemIconOfContentType(contentType);
        if (icon >= 0)
            type->setSystemIconIndex(icon);
        else
            type->setIconURI(getIconFactory()->getStandardIconURI(1).get());
    }
    m_cache.emplace(key, type);
    return type;
}

P<IFileType> CFileTypesManager::getFileTypeOf(const IURI& uri) {
    const String rawExtension = uri.getExtension();
    const String extension = rawExtension->isNull() ? String(u"") : rawExtension.foldCase();
    const bool folder = uri.isFolder();
    const std::string lowerExtension = utf8Of(extension);
    if (!folder && lowerExtension != ".exe" && lowerExtension != ".lnk")
        return getFileType(extension);

    const String path = getPathes()->toNativePath(uri, false);
    if (path->isEmpty())
        return nullptr;
    const std::string key = keyOf(path);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto cached = m_cache.find(key);
    if (cached != m_cache.end())
        return cached->second;

    const std::string contentType = folder ? std::string("inode/directory") : guessContentType(utf8Of(path), true);
    const String description = descriptionOf(contentType);
    if (description->isEmpty())
        return nullptr;
    P<CFileType> type = make<CFileType>(SShellFileInfo{systemIconOfContentType(contentType), description});
    type->addExtension(extension);
    m_cache.emplace(key, type);
    return type;
}

} // namespace tessel::win32
