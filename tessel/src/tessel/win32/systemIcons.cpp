#include "tessel/win32/systemIcons.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/IString.h"
#include "tessel/IPathes.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"

#include <gio/gio.h>

#include <atomic>
#include <map>
#include <mutex>

namespace tessel::win32 {

namespace {

struct SSystemIconTable {
    std::mutex mutex;
    std::vector<std::vector<std::string>> entries;
    std::map<std::vector<std::string>, int32_t> indexes;

    SSystemIconTable() {
        const std::vector<std::vector<std::string>> standard = {
            {"unknown", "text-x-generic"},          // 0 unknown file
            {"text-x-generic"},                     // 1 document
            {"application-x-executable"},           // 2 program
            {"folder"},                             // 3 folder
            {"folder-open", "folder"},              // 4 open folder
            {"media-floppy"},                       // 5
            {"media-floppy", "drive-removable-media"}, // 6
            {"drive-removable-media"},              // 7 removable drive
            {"drive-harddisk"},                     // 8 fixed drive
            {"folder-remote", "network-server"},    // 9 network drive
            {"folder-remote", "network-offline"},   // 10 network drive, offline
            {"drive-optical"},                      // 11 optical drive
            {"drive-harddisk", "media-flash"},      // 12 RAM drive
            {"network-workgroup"},                  // 13 network
            {"network-workgroup", "network-server"}, // 14
            {"computer"},                           // 15 computer
            {"printer"},                            // 16 printer
        };
        for (const auto& names : standard) {
            indexes.emplace(names, int32_t(entries.size()));
            entries.push_back(names);
        }
    }
};

SSystemIconTable& table() {
    static SSystemIconTable* instance = new SSystemIconTable; // used until the very end
    return *instance;
}

std::atomic<ThemeIconLoader> s_loader{nullptr};

// Theme icons are never drawn larger than this.
constexpr int32_t kMaxThemeIconSize = 512;

} // namespace

int32_t addSystemIcon(const std::vector<std::string>& themeNames) {
    if (themeNames.empty())
        return -1;
    SSystemIconTable& icons = table();
    std::lock_guard<std::mutex> lock(icons.mutex);
    auto found = icons.indexes.find(themeNames);
    if (found != icons.indexes.end())
        return found->second;
    const int32_t index = int32_t(icons.entries.size());
    icons.entries.push_back(themeNames);
    icons.indexes.emplace(themeNames, index);
    return index;
}

std::vector<std::string> getSystemIconNames(int32_t index) {
    SSystemIconTable& icons = table();
    std::lock_guard<std::mutex> lock(icons.mutex);
    if (index < 0 || size_t(index) >= icons.entries.size())
        return {};
    return icons.entries[size_t(index)];
}

int32_t systemIconOfContentType(const std::string& contentType) {
    if (contentType.empty())
        return -1;
    GIcon* icon = g_content_type_get_icon(contentType.c_str());
    if (!icon)
        return -1;
    std::vector<std::string> names;
    if (G_IS_THEMED_ICON(icon)) {
        if (const gchar* const* list = g_themed_icon_get_names(G_THEMED_ICON(icon)))
            for (; *list; ++list)
                names.emplace_back(*list);
    }
    g_object_unref(icon);
    return addSystemIcon(names);
}

void setThemeIconLoader(ThemeIconLoader loader) {
    s_loader.store(loader);
}

HICON loadThemeIcon(const std::vector<std::string>& themeNames, int32_t size) {
    ThemeIconLoader loader = s_loader.load();
    if (!loader)
        throw CMethodNotImplementedError(u"loadThemeIcon");
    if (size <= 0 || size > kMaxThemeIconSize)
        return 0;
    for (const std::string& name : themeNames) {
        SIconImage image;
        if (!loader(name, size, image))
            continue;
        if (image.width <= 0 || image.height <= 0 || image.width > kMaxThemeIconSize ||
            image.height > kMaxThemeIconSize ||
            image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
            continue;
        return createIcon(std::move(image));
    }
    return 0;
}

P<IURI> makeSystemIconURI(int32_t index) {
    return make<CURI>(String(u"winsysicon:").append(intToString(index)));
}

P<IURI> makeIconFileURI(const String& location, int32_t index) {
    P<IURI> file = getPathes()->toURI(location);
    const String host = file->hasHost() ? file->getHost() : String();
    return make<CURI>(String(u"iconfile"), file->getPath(), host->isNull() || host->isEmpty() ? String() : host,
                      String(), String(), String(), intToString(index));
}

} // namespace tessel::win32
