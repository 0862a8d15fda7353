#pragma once

#include "tessel/P.h"

#include <atomic>
#include <typeinfo>

// Creators of the library's services. Each accessor (getSystem, getThreadManager, ...)
// passes its creator to the global object factory, which calls it on the first request.
namespace tessel {

class IDynamicLibraryLoader;
class IFileSystemManager;
class IFileTypesManager;
class IGUIDFactory;
class IHelpManager;
class IIconFactory;
class IKeyboardManager;
class ILogManager;
class IPathes;
class IPipeManager;
class IProcessManager;
class ISignalFactory;
class ISimpleThreadLocalStorageFactory;
class IStreamManager;
class IStringLocalizer;
class ISystem;
class ISystemInformation;
class IThreadManager;
class ITimeManager;
class ITimerManager;
class IUniqueNumberGenerator;
class IValueStoreManager;

P<IDynamicLibraryLoader> createDynamicLibraryLoader();
P<IFileSystemManager> createFileSystemManager();
P<IFileTypesManager> createFileTypesManager();
P<IGUIDFactory> createGUIDFactory();
P<IHelpManager> createHelpManager();
P<IIconFactory> createIconFactory();
P<IKeyboardManager> createKeyboardManager();
P<ILogManager> createLogManager();
P<IPathes> createPathes();
P<IPipeManager> createPipeManager();
P<IProcessManager> createProcessManager();
P<ISignalFactory> createSignalFactory();
P<ISimpleThreadLocalStorageFactory> createSimpleThreadLocalStorageFactory();
P<IStreamManager> createStreamManager();
P<IStringLocalizer> createStringLocalizer();
P<ISystem> createSystem();
P<ISystemInformation> createSystemInformation();
P<IThreadManager> createThreadManager();
P<ITimeManager> createTimeManager();
P<ITimerManager> createTimerManager();
P<IUniqueNumberGenerator> createUniqueNumberGenerator();
P<IValueStoreManager> createValueStoreManager();

[[noreturn]] void throwServiceNotRegistered(const char16_t* accessor, const std::type_info& service);

// The creator of a service whose classes live in an optional area library (gui, net,
// media), so that programs without that area link none of it. The area's
// registerServices installs the creators at program start; until then the accessor
// raises CMethodNotImplementedError and keeps nothing.
template <class I> class TAreaService {
public:
    using Creator = P<I> (*)();

    static void setCreator(Creator creator) { s_creator.store(creator); }
    static P<I> create(const char16_t* accessor) {
        Creator creator = s_creator.load();
        if (!creator)
            throwServiceNotRegistered(accessor, typeid(I));
        return creator();
    }

private:
    inline static std::atomic<Creator> s_creator{nullptr};
};

} // namespace tessel
