#include "tessel/win32/CFileTypesManager.h"

#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CFileType.h"
#include "tessel/win32/localPath.h"

#include <gio/gio.h>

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

std::string utf8Of(const String& text) {
    const String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

std::string keyOf(const String& text) {
    return utf8Of(text.foldCase());
}

// A type for the content type, or none when the desktop has no description of it.
P<CFileType> typeOf(const char* contentType) {
    MimeTablesScope mimeTables;
    std::unique_ptr<gchar, decltype(&g_free)> description(g_content_type_get_description(contentType), &g_free);
    if (!description || !*description)
        return nullptr;
    P<CFileType> type = make<CFileType>(SShellFileInfo{-1, fromUTF8(description.get())});
    if (GAppInfo* application = g_app_info_get_default_for_type(contentType, FALSE)) {
        if (const char* name = g_app_info_get_display_name(application))
            type->setApplicationName(fromUTF8(name));
        const char* executable = g_app_info_get_executable(application);
        if (executable && *executable) {
            std::unique_ptr<gchar, decltype(&g_free)> path(g_find_program_in_path(executable), &g_free);
            if (path)
                type->setApplication(toFileURI(path.get(), false).get());
        }
        g_object_unref(application);
    }
    return type;
}

} // namespace

P<IFileType> CFileTypesManager::getFileType(const String& extension) {
    const std::string key = keyOf(extension);
    std::lock_guard<std::mutex> lock(m_mutex);
    auto cached = m_cache.find(key);
    if (cached != m_cache.end())
        return cached->second;

    P<CFileType> type;
    if (key == "directory") {
        type = typeOf("inode/directory");
    } else if (key.size() > 1 && key[0] == '.') {
        MimeTablesScope mimeTables;
        gboolean uncertain = FALSE;
        const std::string name = "file" + utf8Of(extension);
        std::unique_ptr<gchar, decltype(&g_free)> contentType(
            g_content_type_guess(name.c_str(), nullptr, 0, &uncertain), &g_free);
        if (contentType && !uncertain)
            type = typeOf(contentType.get());
    }
    if (!type)
        return nullptr;
    type->addExtension(extension);
    m_cache.emplace(key, type);
    return type;
}

P<IFileType> CFileTypesManager::getFileTypeOf(const IURI& uri) {
    const std::string path = toLocalPath(uri);
    if (path.empty())
        return nullptr;
    MimeTablesScope mimeTables;
    GFile* file = g_file_new_for_path(path.c_str());
    GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE,
                                        nullptr, nullptr);
    g_object_unref(file);
    if (!info)
        return nullptr;
    P<CFileType> type;
    if (const char* contentType = g_file_info_get_content_type(info))
        type = typeOf(contentType);
    g_object_unref(info);
    if (type && uri.hasExtension())
        type->addExtension(uri.getExtension());
    return type;
}

} // namespace tessel::win32
