#include "FakeWindowSystem.h"

#include "tessel/CException.h"
#include "tessel/CNoSuchObjectError.h"
#include "tessel/IString.h"
#include "tessel/gui/CWindowSystemBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tessel;

namespace {

class Factory : public CObject {};

std::vector<IBase*> listed(IEnum* factories) {
    std::vector<IBase*> result;
    while (factories->hasMoreElements())
        result.push_back(factories->next().get());
    return result;
}

class WorkerProbe : public CObject, public virtual IWorker {
public:
    void work() override { ++runs; }
    int32_t getInterval() override { return 50; }
    void attachManager(IWorkerManager*) override {}
    void detachManager(IWorkerManager*) override {}
    std::atomic<int> runs{0};
};

} // namespace

TEST(WindowSystemBaseTest, UnknownTypeThrowsNamedErrorWhileFindGivesNull) {
    P<FakeWindowSystem> system = make<FakeWindowSystem>();
    try {
        system->getCoreWindowFactory(u"tessel.gui.CoreButtonFactory");
        FAIL() << "no error";
    } catch (const CNoSuchObjectError& error) {
        EXPECT_TRUE(error.getMessage() ==
                    String(u"No core window factory of type tessel.gui.CoreButtonFactory was found."));
    }
    EXPECT_EQ(system->findCoreWindowFactory(u"tessel.gui.CoreButtonFactory").get(), nullptr);
    EXPECT_FALSE(system->getCoreWindowFactories(u"tessel.gui.CoreButtonFactory")->hasMoreElements());
}

TEST(WindowSystemBaseTest, FirstRegisteredFactoryOfATypeAnswers) {
    P<FakeWindowSystem> system = make<FakeWindowSystem>();
    P<Factory> first = make<Factory>(), second = make<Factory>(), other = make<Factory>();
    system->addCoreWindowFactory(u"a", first.get());
    system->addCoreWindowFactory(u"a", second.get());
    system->addCoreWindowFactory(u"b", other.get());
    EXPECT_EQ(system->getCoreWindowFactory(u"a").get(), first.get());
    EXPECT_EQ(system->findCoreWindowFactory(u"b").get(), other.get());
    EXPECT_EQ(listed(system->getCoreWindowFactories(u"a").get()), (std::vector<IBase*>{first.get(), second.get()}));
}

TEST(WindowSystemBaseTest, RemovingTheOnlyFactoryMakesGetThrow) {
    P<FakeWindowSystem> system = make<FakeWindowSystem>();
    P<Factory> factory = make<Factory>();
    system->addCoreWindowFactory(u"tessel.gui.CoreFrameWindowFactory", factory.get());
    EXPECT_EQ(factory->getReferenceCount(), 2);
    EXPECT_TRUE(system->removeCoreWindowFactory(u"tessel.gui.CoreFrameWindowFactory", factory.get()));
    EXPECT_EQ(factory->getReferenceCount(), 1);
    EXPECT_THROW(system->getCoreWindowFactory(u"tessel.gui.CoreFrameWindowFactory"), CNoSuchObjectError);
    EXPECT_EQ(system->findCoreWindowFactory(u"tessel.gui.CoreFrameWindowFactory").get(), nullptr);
    EXPECT_FALSE(system->removeCoreWindowFactory(u"tessel.gui.CoreFrameWindowFactory", factory.get()));
}

TEST(WindowSystemBaseTest, EmptyTypeNameRemovesFromEveryPartition) {
    P<FakeWindowSystem> system = make<FakeWindowSystem>();
    P<Factory> shared = make<Factory>(), kept = make<Factory>();
    system->addCoreWindowFactory(u"a", shared.get());
    system->addCoreWindowFactory(u"b", shared.get());
    system->addCoreWindowFactory(u"b", kept.get());
    EXPECT_TRUE(system->removeCoreWindowFactory(u"", shared.get()));
    EXPECT_EQ(system->findCoreWindowFactory(u"a").get(), nullptr);
    EXPECT_EQ(listed(system->getCoreWindowFactories(u"b").get()), std::vector<IBase*>{kept.get()});
    EXPECT_EQ(shared->getReferenceCount(), 1);
    EXPECT_FALSE(system->removeCoreWindowFactory(u"", shared.get()));
}

TEST(WindowSystemBaseTest, FactoriesEnumerationIsASnapshot) {
    P<FakeWindowSystem> system = make<FakeWindowSystem>();
    P<Factory> first = make<Factory>(), later = make<Factory>();
    system->addCoreWindowFactory(u"a", first.get());
    P<IEnum> factories = system->getCoreWindowFactories(u"a");
    system->addCoreWindowFactory(u"a", later.get());
    system->removeCoreWindowFactory(u"a", first.get());
    EXPECT_EQ(listed(factories.get()), std::vector<IBase*>{first.get()});
}

TEST(WindowSystemBaseTest, RegistryAndWorkersStayConsistentAcrossThreads) {
    P<FakeWindowSystem> system = make<FakeWindowSystem>();
    P<Factory> stable = make<Factory>();
    system->addCoreWindowFactory(u"stable", stable.get());
    constexpr int kRounds = 400;
    std::atomic<bool> lookupsFailed{false};
    std::thread registering([&] {
        for (int i = 0; i < kRounds; ++i) {
            P<Factory> factory = make<Factory>();
            system->addCoreWindowFactory(u"busy", factory.get());
            P<WorkerProbe> worker = make<WorkerProbe>();
            system->addWorker(worker.get());
            system->removeWorker(worker.get());
            if (!system->removeCoreWindowFactory(u"busy", factory.get()))
                lookupsFailed = true;
        }
    });
    std::thread looking([&] {
        for (int i = 0; i < kRounds; ++i) {
            if (system->getCoreWindowFactory(u"stable").get() != stable.get())
                lookupsFailed = true;
            P<IBase> busy = system->findCoreWindowFactory(u"busy");
            listed(system->getCoreWindowFactories(u"busy").get());
            system->work();
        }
    });
    registering.join();
    looking.join();
    EXPECT_FALSE(lookupsFailed);
    EXPECT_EQ(system->findCoreWindowFactory(u"busy").get(), nullptr);
    EXPECT_EQ(stable->getReferenceCount(), 2);
}

TEST(WindowSystemBaseTest, WorkersRunThroughTheLockedManager) {
    P<FakeWindowSystem> system = make<FakeWindowSystem>();
    P<WorkerProbe> worker = make<WorkerProbe>();
    system->addWorker(worker.get());
    EXPECT_EQ(system->getInterval(), 50);
    system->work();
    EXPECT_EQ(worker->runs, 1);
    system->removeWorker(worker.get());
    system->work();
    EXPECT_EQ(worker->runs, 1);
}
