#include "tessel/win32/iconHandles.h"

#include "tessel/CException.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace tessel::win32 {

namespace {

struct SIconTable {
    std::mutex mutex;
    std::unordered_map<HICON, std::shared_ptr<const SIconImage>> icons;
    HICON next = 1;
};

SIconTable& table() {
    static SIconTable* instance = new SIconTable; // outlives every static icon holder
    return *instance;
}

} // namespace

HICON createIcon(SIconImage image) {
    if (image.width < 0 || image.height < 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
        throw CInvalidArgError(u"image", u"createIcon");
    auto shared = std::make_shared<const SIconImage>(std::move(image));
    SIconTable& icons = table();
    std::lock_guard<std::mutex> lock(icons.mutex);
    const HICON handle = icons.next++;
    icons.icons.emplace(handle, std::move(shared));
    return handle;
}

bool destroyIcon(HICON icon) {
    SIconTable& icons = table();
    std::lock_guard<std::mutex> lock(icons.mutex);
    return icons.icons.erase(icon) > 0;
}

std::shared_ptr<const SIconImage> getIconImage(HICON icon) {
    SIconTable& icons = table();
    std::lock_guard<std::mutex> lock(icons.mutex);
    auto found = icons.icons.find(icon);
    return found == icons.icons.end() ? nullptr : found->second;
}

} // namespace tessel::win32
