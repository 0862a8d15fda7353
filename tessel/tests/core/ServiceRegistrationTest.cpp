#include "CoreTestText.h"
#include "tessel/CException.h"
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
#include "tessel/net/IConnectionManager.h"
#include "tessel/net/INetNameResolverManager.h"
#include "tessel/services.h"
#include "tessel/win32/CDynamicLibraryLoader.h"
#include "tessel/win32/CFileTypesManager.h"
#include "tessel/win32/CGUIDFactory.h"
#include "tessel/win32/CHelpManager.h"
#include "tessel/win32/CIconFactory.h"
#include "tessel/win32/CKeyboardManager.h"
#include "tessel/win32/CPathes.h"
#include "tessel/win32/CPipeManager.h"
#include "tessel/win32/CSignalFactory.h"
#include "tessel/win32/CSignalImpl.h"
#include "tessel/win32/CSimpleThreadLocalStorage.h"
#include "tessel/win32/CSystem.h"
#include "tessel/win32/CSystemInformation.h"
#include "tessel/win32/CThreadManager.h"
#include "tessel/win32/CTimeManager.h"
#include "tessel/win32/CTimerManager.h"
#include "tessel/win32/CUniqueNumberGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace tessel;

namespace {

int32_t count(IBase* object) {
    return dynamic_cast<CReferencable*>(object)->getReferenceCount();
}

// The class behind a service, its accessor's cell and a creator's fresh object.
struct ServiceCase {
    const char* name;
    std::function<IBase*()> access;
    std::function<void*()> cell;
    std::function<P<IBase>()> create;
    std::function<bool(IBase*)> isExpectedClass;
};

template <class I, class C> ServiceCase serviceCase(const char* name, P<I>& (*accessor)(), P<I> (*creator)()) {
    return {name, [=] { return static_cast<IBase*>(accessor().get()); }, [=] { return static_cast<void*>(&accessor()); },
            [=] { return P<IBase>(creator()); }, [](IBase* object) { return dynamic_cast<C*>(object) != nullptr; }};
}

TEST(ServiceRegistrationTest, EachAccessorHoldsItsLinuxService) {
    const std::vector<ServiceCase> cases = {
        serviceCase<IDynamicLibraryLoader, win32::CDynamicLibraryLoader>("dynamic libraries", &getDynamicLibraryLoader,
                                                                        &createDynamicLibraryLoader),
        serviceCase<IFileTypesManager, win32::CFileTypesManager>("file types", &getFileTypesManager,
                                                                &createFileTypesManager),
        serviceCase<IGUIDFactory, win32::CGUIDFactory>("GUIDs", &getGUIDFactory, &createGUIDFactory),
        serviceCase<IHelpManager, win32::CHelpManager>("help", &getHelpManager, &createHelpManager),
        serviceCase<IIconFactory, win32::CIconFactory>("icons", &getIconFactory, &createIconFactory),
        serviceCase<IKeyboardManager, win32::CKeyboardManager>("keyboard", &getKeyboardManager, &createKeyboardManager),
        serviceCase<IPathes, win32::CPathes>("pathes", &getPathes, &createPathes),
        serviceCase<IPipeManager, win32::CPipeManager>("pipes", &getPipeManager, &createPipeManager),
        serviceCase<ISignalFactory, win32::CSignalFactory>("signals", &getSignalFactory, &createSignalFactory),
        serviceCase<ISimpleThreadLocalStorageFactory, win32::CSimpleThreadLocalStorageFactory>(
            "simple thread-local storage", &getSimpleThreadLocalStorageFactory, &createSimpleThreadLocalStorageFactory),
        serviceCase<ISystem, win32::CSystem>("system", &getSystem, &createSystem),
        serviceCase<ISystemInformation, win32::CSystemInformation>("system information", &getSystemInformation,
                                                                  &createSystemInformation),
        serviceCase<IThreadManager, win32::CThreadManager>("threads", &getThreadManager, &createThreadManager),
        serviceCase<ITimeManager, win32::CTimeManager>("time", &getTimeManager, &createTimeManager),
        serviceCase<ITimerManager, win32::CTimerManager>("timers", &getTimerManager, &createTimerManager),
        serviceCase<IUniqueNumberGenerator, win32::CUniqueNumberGenerator>("unique numbers", &getUniqueNumberGenerator,
                                                                          &createUniqueNumberGenerator),
    };
    std::set<IBase*> seen;
    for (const ServiceCase& c : cases) {
        IBase* service = c.access();
        ASSERT_NE(service, nullptr) << c.name;
        EXPECT_TRUE(c.isExpectedClass(service)) << c.name << ": " << textOf(service->toString());
        EXPECT_EQ(c.access(), service) << c.name;
        EXPECT_EQ(c.cell(), c.cell()) << c.name;
        EXPECT_TRUE(seen.insert(service).second) << c.name;
        // A creator hands over a new object with only its own reference.
        P<IBase> fresh = c.create();
        EXPECT_NE(fresh.get(), service) << c.name;
        EXPECT_TRUE(c.isExpectedClass(fresh)) << c.name;
        EXPECT_EQ(count(fresh), 1) << c.name;
    }
}

TEST(ServiceRegistrationTest, AreaServicesNeedTheirAreasRegistration) {
    const std::vector<std::pair<const char*, std::function<void()>>> accessors = {
        {"getAnimationManager", [] { getAnimationManager(); }},
        {"getConnectionManager", [] { getConnectionManager(); }},
        {"getFontFactory", [] { getFontFactory(); }},
        {"getImageManager", [] { getImageManager(); }},
        {"getImageScanConverterManager", [] { getImageScanConverterManager(); }},
        {"getNetNameResolverManager", [] { getNetNameResolverManager(); }},
        {"getWindowSystem", [] { getWindowSystem(); }},
    };
    for (const auto& [name, access] : accessors) {
        try {
            access();
            ADD_FAILURE() << name << " answered without its area";
        } catch (const CMethodNotImplementedError& error) {
            EXPECT_EQ(textOf(error.getMethodName()), name);
            EXPECT_NE(textOf(error.getMessage()).find("class tessel::"), std::string::npos) << textOf(error.getMessage());
        }
    }
}

class IProbeService : public virtual IBase {};

class ProbeService : public CObject, public virtual IProbeService {
public:
    static int alive;
    ProbeService() { ++alive; }
    ~ProbeService() override { --alive; }
};
int ProbeService::alive = 0;

int g_probeCreatorCalls = 0;

TEST(ServiceRegistrationTest, AFailingCreatorLeavesNoHolder) {
    // An area service as the core's accessors reach it, over a factory of the test's own.
    P<CGlobalObjFactory> factory = make<CGlobalObjFactory>();
    static char key;
    auto access = [&] {
        return factory->getHolder<IProbeService>(&key, [] { return TAreaService<IProbeService>::create(u"getProbe"); });
    };
    g_probeCreatorCalls = 0;
    TAreaService<IProbeService>::setCreator(nullptr);

    // Nothing is kept while the area is missing ...
    EXPECT_THROW(access(), CMethodNotImplementedError);
    // ... nor when the creator fails after making its object.
    TAreaService<IProbeService>::setCreator([]() -> P<IProbeService> {
        ++g_probeCreatorCalls;
        P<ProbeService> half = make<ProbeService>();
        throw CError(u"registration failed");
    });
    EXPECT_THROW(access(), CError);
    EXPECT_EQ(ProbeService::alive, 0);
    EXPECT_THROW(access(), CError);
    EXPECT_EQ(g_probeCreatorCalls, 2);

    TAreaService<IProbeService>::setCreator([]() -> P<IProbeService> {
        ++g_probeCreatorCalls;
        return make<ProbeService>();
    });
    P<IProbeService> service = access();
    ASSERT_NE(service.get(), nullptr);
    EXPECT_EQ(access().get(), service.get());
    EXPECT_EQ(g_probeCreatorCalls, 3);
    EXPECT_EQ(count(service), 2);
    factory = nullptr;
    EXPECT_EQ(count(service), 1);
}

TEST(SimpleThreadLocalStorageTest, EachThreadKeepsItsOwnValue) {
    P<ISimpleThreadLocalStorage> storage = getSimpleThreadLocalStorageFactory()->create();
    int mine = 0, theirs = 0;
    EXPECT_EQ(storage->getValue(), nullptr);
    storage->setValue(&mine);
    void* seenByOther = &mine;
    void* otherAfterSet = nullptr;
    std::thread other([&] {
        seenByOther = storage->getValue();
        storage->setValue(&theirs);
        otherAfterSet = storage->getValue();
    });
    other.join();
    EXPECT_EQ(seenByOther, nullptr);
    EXPECT_EQ(otherAfterSet, &theirs);
    EXPECT_EQ(storage->getValue(), &mine);
    // Two storages are two keys.
    P<ISimpleThreadLocalStorage> second = getSimpleThreadLocalStorageFactory()->create();
    EXPECT_EQ(second->getValue(), nullptr);
}

TEST(SimpleThreadLocalStorageTest, DestroyingGivesTheKeyBack) {
    // The system has only a few hundred keys; each object must return its own.
    for (int i = 0; i < 3000; ++i) {
        P<ISimpleThreadLocalStorage> storage = getSimpleThreadLocalStorageFactory()->create();
        storage->setValue(&i);
        ASSERT_EQ(storage->getValue(), &i);
    }
}

// Puts a system-information service of the given resolution in place for one scope.
class DpiScope {
public:
    explicit DpiScope(int32_t dpi) : m_old(getSystemInformation()) {
        getSystemInformation() = make<win32::CSystemInformation>(dpi);
    }
    ~DpiScope() { getSystemInformation() = m_old; }

private:
    P<ISystemInformation> m_old;
};

TEST(ScaleByDpiTest, ScalesByTheScreenResolution) {
    EXPECT_EQ(getSystemInformation()->getPrimaryMonitorDpi(), 96);
    EXPECT_EQ(scaleByDpi(10), 10);
    EXPECT_EQ(scaleByDpi(-3), -3);

    DpiScope scope(144);
    EXPECT_EQ(scaleByDpi(10), 15);
    EXPECT_EQ(scaleByDpi(-3), -4);
    EXPECT_EQ(scaleByDpi(0), 0);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(scaleByDpi(kMax / 2), 1610612734);
    EXPECT_EQ(scaleByDpi(-(kMax / 2)), -1610612734);
    // Results beyond 32 bits stay at the ends of the range.
    EXPECT_EQ(scaleByDpi(kMax), kMax);
    EXPECT_EQ(scaleByDpi(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
}

TEST(SystemTest, LineSeparatorAndStopRequest) {
    EXPECT_EQ(textOf(getSystem()->getLineSeparator()), "\r\n");
    EXPECT_EQ(getSystem()->getLineSeparator().get(), getSystem()->getLineSeparator().get());

    P<ISystem> system = make<win32::CSystem>();
    EXPECT_FALSE(system->isStopRequested());
    std::thread([&] { system->requestStop(); }).join();
    EXPECT_TRUE(system->isStopRequested());
    system->requestStop();
    EXPECT_TRUE(system->isStopRequested());
}

TEST(UniqueNumberTest, NoNumberComesTwice) {
    P<IUniqueNumberGenerator> generator = getUniqueNumberGenerator();
    constexpr int kThreads = 8, kEach = 5000;
    std::vector<std::vector<uint64_t>> numbers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                numbers[t].push_back(generator->generateUniqueNumber());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<uint64_t> all;
    for (const auto& list : numbers)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), size_t(kThreads * kEach));
    // Another generator (another run) starts somewhere else.
    P<IUniqueNumberGenerator> other = createUniqueNumberGenerator();
    EXPECT_EQ(all.count(other->generateUniqueNumber()), 0u);
}

} // namespace
