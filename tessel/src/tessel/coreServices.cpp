// The accessors of the library's services and the creators that bind them to the
// operating system's implementations.
#include "tessel/services.h"

#include "tessel/CException.h"
#include "tessel/CFileSystemManager.h"
#include "tessel/CLogManager.h"
#include "tessel/CProcessManager.h"
#include "tessel/CStreamManager.h"
#include "tessel/CStringLocalizer.h"
#include "tessel/CValueStoreManager.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/IDynamicLibraryLoader.h"
#include "tessel/IFileTypesManager.h"
#include "tessel/IGUIDFactory.h"
#include "tessel/IHelpManager.h"
#include "tessel/IIconFactory.h"
#include "tessel/IKeyboardManager.h"
#include "tessel/IPathes.h"
#include "tessel/IPipeManager.h"
#include "tessel/ISignalFactory.h"
#include "tessel/ISimpleThreadLocalStorageFactory.h"
#include "tessel/ISystem.h"
#include "tessel/ISystemInformation.h"
#include "tessel/IThreadManager.h"
#include "tessel/ITimeManager.h"
#include "tessel/ITimerManager.h"
#include "tessel/IUniqueNumberGenerator.h"
#include "tessel/gui/IAnimationManager.h"
#include "tessel/gui/IFontFactory.h"
#include "tessel/gui/IImageManager.h"
#include "tessel/gui/IImageScanConverterManager.h"
#include "tessel/gui/IWindowSystem.h"
#include "tessel/media/ISystem.h"
#include "tessel/net/IConnectionManager.h"
#include "tessel/net/INetNameResolverManager.h"
#include "tessel/win32/CDiskStreamFactory.h"
#include "tessel/win32/CDynamicLibraryLoader.h"
#include "tessel/win32/CFileSystem.h"
#include "tessel/win32/CFileTypesManager.h"
#include "tessel/win32/CGUIDFactory.h"
#include "tessel/win32/CHelpManager.h"
#include "tessel/win32/CIconFactory.h"
#include "tessel/win32/CKeyboardManager.h"
#include "tessel/win32/CPathes.h"
#include "tessel/win32/CPipeManager.h"
#include "tessel/win32/CProcessFactory.h"
#include "tessel/win32/CRegistryValueStoreFactory.h"
#include "tessel/win32/CSignalFactory.h"
#include "tessel/win32/CSimpleThreadLocalStorage.h"
#include "tessel/win32/CSystem.h"
#include "tessel/win32/CSystemInformation.h"
#include "tessel/win32/CThreadManager.h"
#include "tessel/win32/CTimeManager.h"
#include "tessel/win32/CTimerManager.h"
#include "tessel/win32/CUniqueNumberGenerator.h"

#include <limits>

namespace tessel {

// Creators, by service.

P<IDynamicLibraryLoader> createDynamicLibraryLoader() {
    return make<win32::CDynamicLibraryLoader>();
}

P<IFileSystemManager> createFileSystemManager() {
    P<CFileSystemManager> manager = make<CFileSystemManager>();
    manager->addFileSystem(make<win32::CFileSystem>().get());
    return manager;
}

P<IFileTypesManager> createFileTypesManager() {
    return make<win32::CFileTypesManager>();
}

P<IGUIDFactory> createGUIDFactory() {
    return make<win32::CGUIDFactory>();
}

P<IHelpManager> createHelpManager() {
    return make<win32::CHelpManager>();
}

P<IIconFactory> createIconFactory() {
    return make<win32::CIconFactory>();
}

P<IKeyboardManager> createKeyboardManager() {
    return make<win32::CKeyboardManager>();
}

P<ILogManager> createLogManager() {
    return make<CLogManager>();
}

P<IPathes> createPathes() {
    return make<win32::CPathes>();
}

P<IPipeManager> createPipeManager() {
    return make<win32::CPipeManager>();
}

P<IProcessManager> createProcessManager() {
    P<CProcessManager> manager = make<CProcessManager>();
    manager->addProcessFactory(make<win32::CProcessFactory>());
    return manager;
}

P<ISignalFactory> createSignalFactory() {
    return make<win32::CSignalFactory>();
}

P<ISimpleThreadLocalStorageFactory> createSimpleThreadLocalStorageFactory() {
    return make<win32::CSimpleThreadLocalStorageFactory>();
}

P<IStreamManager> createStreamManager() {
    P<CStreamManager> manager = make<CStreamManager>();
    manager->addStreamFactory(make<win32::CDiskStreamFactory>());
    return manager;
}

P<IStringLocalizer> createStringLocalizer() {
    return make<CStringLocalizer>();
}

P<ISystem> createSystem() {
    return make<win32::CSystem>();
}

P<ISystemInformation> createSystemInformation() {
    return make<win32::CSystemInformation>();
}

P<IThreadManager> createThreadManager() {
    return make<win32::CThreadManager>();
}

P<ITimeManager> createTimeManager() {
    return make<win32::CTimeManager>();
}

P<ITimerManager> createTimerManager() {
    return make<win32::CTimerManager>();
}

P<IUniqueNumberGenerator> createUniqueNumberGenerator() {
    return make<win32::CUniqueNumberGenerator>();
}

P<IValueStoreManager> createValueStoreManager() {
    P<CValueStoreManager> manager = make<CValueStoreManager>();
    manager->addValueStoreFactory(make<win32::CRegistryValueStoreFactory>());
    manager->addValueStoreFactory(make<CXmlValueStoreFactory>());
    manager->addValueStoreFactory(make<CJsonValueStoreFactory>());
    return manager;
}

void throwServiceNotRegistered(const char16_t* accessor, const std::type_info& service) {
    throw CMethodNotImplementedError(String(accessor), nullptr, &service);
}

// Accessors, by service.

P<gui::IAnimationManager>& getAnimationManager() {
    static char key;
    return CGlobalObjFactory::access<gui::IAnimationManager>(
        &key, [] { return TAreaService<gui::IAnimationManager>::create(u"getAnimationManager"); });
}

P<net::IConnectionManager>& getConnectionManager() {
    static char key;
    return CGlobalObjFactory::access<net::IConnectionManager>(
        &key, [] { return TAreaService<net::IConnectionManager>::create(u"getConnectionManager"); });
}

P<IDynamicLibraryLoader>& getDynamicLibraryLoader() {
    static char key;
    return CGlobalObjFactory::access<IDynamicLibraryLoader>(&key, &createDynamicLibraryLoader);
}

P<IFileSystemManager>& getFileSystemManager() {
    static char key;
    return CGlobalObjFactory::access<IFileSystemManager>(&key, &createFileSystemManager);
}

P<IFileTypesManager>& getFileTypesManager() {
    static char key;
    return CGlobalObjFactory::access<IFileTypesManager>(&key, &createFileTypesManager);
}

P<gui::IFontFactory>& getFontFactory() {
    static char key;
    return CGlobalObjFactory::access<gui::IFontFactory>(
        &key, [] { return TAreaService<gui::IFontFactory>::create(u"getFontFactory"); });
}

P<IGUIDFactory>& getGUIDFactory() {
    static char key;
    return CGlobalObjFactory::access<IGUIDFactory>(&key, &createGUIDFactory);
}

P<IHelpManager>& getHelpManager() {
    static char key;
    return CGlobalObjFactory::access<IHelpManager>(&key, &createHelpManager);
}

P<IIconFactory>& getIconFactory() {
    static char key;
    return CGlobalObjFactory::access<IIconFactory>(&key, &createIconFactory);
}

P<gui::IImageManager>& getImageManager() {
    static char key;
    return CGlobalObjFactory::access<gui::IImageManager>(
        &key, [] { return TAreaService<gui::IImageManager>::create(u"getImageManager"); });
}

P<gui::IImageScanConverterManager>& getImageScanConverterManager() {
    static char key;
    return CGlobalObjFactory::access<gui::IImageScanConverterManager>(&key, [] {
        return TAreaService<gui::IImageScanConverterManager>::create(u"getImageScanConverterManager");
    });
}

P<IKeyboardManager>& getKeyboardManager() {
    static char key;
    return CGlobalObjFactory::access<IKeyboardManager>(&key, &createKeyboardManager);
}

P<ILogManager>& getLogManager() {
    static char key;
    return CGlobalObjFactory::access<ILogManager>(&key, &createLogManager);
}

P<media::ISystem>& getMediaSystem() {
    static char key;
    return CGlobalObjFactory::access<media::ISystem>(
        &key, [] { return TAreaService<media::ISystem>::create(u"getMediaSystem"); });
}

P<net::INetNameResolverManager>& getNetNameResolverManager() {
    static char key;
    return CGlobalObjFactory::access<net::INetNameResolverManager>(&key, [] {
        return TAreaService<net::INetNameResolverManager>::create(u"getNetNameResolverManager");
    });
}

P<IPathes>& getPathes() {
    static char key;
    return CGlobalObjFactory::access<IPathes>(&key, &createPathes);
}

P<IPipeManager>& getPipeManager() {
    static char key;
    return CGlobalObjFactory::access<IPipeManager>(&key, &createPipeManager);
}

P<IProcessManager>& getProcessManager() {
    static char key;
    return CGlobalObjFactory::access<IProcessManager>(&key, &createProcessManager);
}

P<ISignalFactory>& getSignalFactory() {
    static char key;
    return CGlobalObjFactory::access<ISignalFactory>(&key, &createSignalFactory);
}

P<ISimpleThreadLocalStorageFactory>& getSimpleThreadLocalStorageFactory() {
    static char key;
    return CGlobalObjFactory::access<ISimpleThreadLocalStorageFactory>(&key, &createSimpleThreadLocalStorageFactory);
}

P<IStreamManager>& getStreamManager() {
    static char key;
    return CGlobalObjFactory::access<IStreamManager>(&key, &createStreamManager);
}

P<IStringLocalizer>& getStringLocalizer() {
    static char key;
    return CGlobalObjFactory::access<IStringLocalizer>(&key, &createStringLocalizer);
}

P<ISystem>& getSystem() {
    static char key;
    return CGlobalObjFactory::access<ISystem>(&key, &createSystem);
}

P<ISystemInformation>& getSystemInformation() {
    static char key;
    return CGlobalObjFactory::access<ISystemInformation>(&key, &createSystemInformation);
}

P<IThreadManager>& getThreadManager() {
    static char key;
    return CGlobalObjFactory::access<IThreadManager>(&key, &createThreadManager);
}

P<ITimeManager>& getTimeManager() {
    static char key;
    return CGlobalObjFactory::access<ITimeManager>(&key, &createTimeManager);
}

P<ITimerManager>& getTimerManager() {
    static char key;
    return CGlobalObjFactory::access<ITimerManager>(&key, &createTimerManager);
}

P<IUniqueNumberGenerator>& getUniqueNumberGenerator() {
    static char key;
    return CGlobalObjFactory::access<IUniqueNumberGenerator>(&key, &createUniqueNumberGenerator);
}

P<IValueStoreManager>& getValueStoreManager() {
    static char key;
    return CGlobalObjFactory::access<IValueStoreManager>(&key, &createValueStoreManager);
}

P<gui::IWindowSystem>& getWindowSystem() {
    static char key;
    return CGlobalObjFactory::access<gui::IWindowSystem>(
        &key, [] { return TAreaService<gui::IWindowSystem>::create(u"getWindowSystem"); });
}

int32_t scaleByDpi(int32_t length) {
    P<ISystemInformation> information = getSystemInformation();
    int64_t scaled = int64_t(length) * information->getPrimaryMonitorDpi() / 96;
    if (scaled > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (scaled < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(scaled);
}

} // namespace tessel
