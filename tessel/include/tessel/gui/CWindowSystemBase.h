#pragma once

#include "tessel/CPartitionedBucket.h"
#include "tessel/CWorkerManager.h"
#include "tessel/IMutex.h"
#include "tessel/gui/IWindowSystem.h"

namespace tessel::gui {

// What every window system shares: the registry of core-window factories and the worker
// manager, both under one lock, so that factories may be registered and workers added
// from any thread while the user-interface thread looks them up. The platform's
// operations are left to the native window system.
class CWindowSystemBase : public CWorkerManager, public virtual IWindowSystem {
public:
    CWindowSystemBase();
    ~CWindowSystemBase() override;

    void addCoreWindowFactory(const String& type, IBase* factory) override;
    bool removeCoreWindowFactory(const String& type, IBase* factory) override;
    P<IBase> getCoreWindowFactory(const String& type) override;
    P<IBase> findCoreWindowFactory(const String& type) override;
    P<IEnum> getCoreWindowFactories(const String& type) override;

    void addFrailWorker(IWorker* worker) override;
    void addWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updateInterval(IWorker* worker) override;
    void work() override;
    int32_t getInterval() override;
    void attachManager(IWorkerManager* manager) override;
    void detachManager(IWorkerManager* manager) override;
    void recomputeInterval() override;

protected:
    // The window-system lock (re-entrant), for the native window system's own lists.
    const P<IMutex>& getWindowSystemLock() const { return m_mutex; }

private:
    P<IMutex> m_mutex;
    P<CPartitionedBucket> m_factories;
};

} // namespace tessel::gui
