// Creators of the window model's and the images' services, and their registration.
#include "tessel/gui/services.h"

#include "tessel/CGlobalObjFactory.h"
#include "tessel/gui/CAnimationManager.h"
#include "tessel/gui/CBitmapImageSaver.h"
#include "tessel/gui/CImageAnimationLoader.h"
#include "tessel/gui/CImageManager.h"
#include "tessel/gui/CImageScanConverterManager.h"
#include "tessel/gui/CRGBAImageScanConverterFactory.h"
#include "tessel/gui/CWindowSystemRegistry.h"
#include "tessel/gui/win32/CFontFactory.h"
#include "tessel/gui/win32/CWindowSystem.h"
#include "tessel/gui/win32/CWxDisplayProvider.h"
#include "tessel/gui/win32/displayFacts.h"
#include "tessel/gui/win32/iconFileDecoder.h"
#include "tessel/gui/win32/themeIconLoader.h"
#include "tessel/gui/win32/keyStateReader.h"
#include "tessel/services.h"
#include "tessel/win32/displayDevices.h"
#include "tessel/win32/iconLoader.h"
#include "tessel/win32/systemIcons.h"

namespace tessel {

P<gui::IAnimationManager> createAnimationManager() {
    P<gui::CAnimationManager> manager = make<gui::CAnimationManager>();
    P<gui::IImageManager> imageManager = getImageManager();
    manager->addLoader(make<gui::CImageAnimationLoader>(imageManager.get()).get());
    return manager;
}

P<gui::IFontFactory> createFontFactory() {
    return make<gui::win32::CFontFactory>();
}

P<gui::IImageManager> createImageManager() {
    P<gui::CImageManager> manager = make<gui::CImageManager>();
    manager->addSaver(make<gui::CBitmapImageSaver>().get());
    return manager;
}

P<gui::IImageScanConverterManager> createImageScanConverterManager() {
    P<gui::CImageScanConverterManager> manager = make<gui::CImageScanConverterManager>();
    manager->addFactory(make<gui::CRGBAImageScanConverterFactory>().get());
    return manager;
}

P<gui::IWindowSystem> createWindowSystem() {
    P<gui::win32::CWindowSystem> windowSystem = make<gui::win32::CWindowSystem>();
    windowSystem->init();
    P<gui::CWindowSystemRegistry> registry = getWindowSystemRegistry();
    registry->put(u"default", windowSystem.get());
    return windowSystem;
}

P<gui::CWindowSystemRegistry> createWindowSystemRegistry() {
    return make<gui::CWindowSystemRegistry>();
}

P<gui::CWindowSystemRegistry>& getWindowSystemRegistry() {
    static char key;
    return CGlobalObjFactory::access<gui::CWindowSystemRegistry>(&key, &createWindowSystemRegistry);
}

} // namespace tessel

namespace tessel::gui {

void registerServices() {
    TAreaService<IAnimationManager>::setCreator(&createAnimationManager);
    TAreaService<IFontFactory>::setCreator(&createFontFactory);
    TAreaService<IImageManager>::setCreator(&createImageManager);
    TAreaService<IImageScanConverterManager>::setCreator(&createImageScanConverterManager);
    TAreaService<IWindowSystem>::setCreator(&createWindowSystem);
    tessel::win32::setIconFileDecoder(&win32::decodeIconFile);
    tessel::win32::setThemeIconLoader(&win32::loadThemeIcon);
    tessel::win32::setKeyStateReader(&win32::readKeyState);
    tessel::win32::setDisplayProvider(make<win32::CWxDisplayProvider>());
    tessel::win32::setDisplayDeviceReader(&tessel::win32::readDisplays);
}

} // namespace tessel::gui
