#include "kilnsrc/skinImages.h"

#include "kilnsrc/fileHelpers.h"
#include "tessel/CException.h"
#include "tessel/IPathes.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"
#include "tessel/gui/CImageManager.h"
#include "tessel/gui/format/mng/CMNGLoader.h"
#include "tessel/gui/format/svg/CSvgLoader.h"

#include <mutex>

namespace kiln {

namespace {

tessel::P<tessel::gui::CImageManager> skinImageManager() {
    static std::once_flag once;
    static tessel::P<tessel::gui::CImageManager> manager;
    std::call_once(once, [] {
        manager = tessel::make<tessel::gui::CImageManager>();
        tessel::P<tessel::gui::format::mng::CMNGLoader> mng = tessel::make<tessel::gui::format::mng::CMNGLoader>();
        manager->addLoader(mng->asImageLoader());
        manager->addLoader(tessel::make<tessel::gui::format::svg::CSvgLoader>().get());
    });
    return manager;
}

} // namespace

tessel::P<tessel::gui::IRGBAImage> loadSkinImage(const CString& path, int /*flags*/) {
    std::string native = NativePath(path);
    if (native.empty() || !FileExists(path) || IsDirectory(path))
        return nullptr;
    try {
        tessel::P<tessel::IURI> uri = tessel::getPathes()->toURI(ToTesselString(ToCString(native)));
        if (!uri)
            return nullptr;
        tessel::P<tessel::gui::IImage> image = skinImageManager()->tryLoad(*uri, nullptr, false);
        return tessel::P<tessel::gui::IRGBAImage>(tessel::queryCast<tessel::gui::IRGBAImage>(image.get()));
    } catch (const tessel::CException&) {
        return nullptr;
    }
}

CString resolveImageFile(const CString& path) {
    if (FileExists(path) && !IsDirectory(path))
        return path;
    const size_t separator = path.find_last_of(u"\\/");
    const size_t dot = path.rfind(u'.');
    const CString base =
        (dot != CString::npos && (separator == CString::npos || dot > separator)) ? path.substr(0, dot) : path;
    for (const char16_t* extension : {u".jng", u".png", u".svg"}) {
        const CString candidate = base + extension;
        if (FileExists(candidate) && !IsDirectory(candidate))
            return candidate;
    }
    return path;
}

} // namespace kiln
