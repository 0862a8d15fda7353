#pragma once

#include "tessel/CObject.h"
#include "tessel/IWorkerManager.h"
#include "tessel/TFrailArray.h"

namespace tessel {

// A worker manager whose interval is the greatest common divisor of its workers'
// intervals (at least 1, or 0 when none asks for one). It takes no lock: the tree is
// driven from the main thread. A manager is removed from its parents before it goes.
class CWorkerManager : public CObject, public virtual IWorkerManager {
public:
    CWorkerManager();
    ~CWorkerManager() override;
    CWorkerManager(const CWorkerManager&) = delete;
    CWorkerManager& operator=(const CWorkerManager&) = delete;

    void addFrailWorker(IWorker* worker) override;
    void addWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updateInterval(IWorker* worker) override;

    // Calls every worker, the last added first.
    void work() override;
    int32_t getInterval() override;
    void attachManager(IWorkerManager* manager) override;
    void detachManager(IWorkerManager* manager) override;

    // Works the interval out again and tells the managers above.
    virtual void recomputeInterval();

private:
    void addEntry(IWorker* worker, bool owning, const char16_t* method);

    TFrailArray<IWorker> m_workers;
    int32_t m_interval = 0;
    TFrailArray<IWorkerManager> m_managers;
};

} // namespace tessel
