#include "tessel/CWorkerManager.h"

#include "tessel/CException.h"
#include "tessel/cast.h"

namespace tessel {

namespace {

int32_t greatestCommonDivisor(int32_t a, int32_t b) {
    while (b != 0) {
        int32_t rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

} // namespace

CWorkerManager::CWorkerManager() = default;

CWorkerManager::~CWorkerManager() {
    CFrailArrayStorage& workers = *m_workers.getStorage();
    for (int32_t i = workers.getCount() - 1; i >= 0; --i) {
        if (i >= workers.getCount())
            continue;
        if (IWorker* worker = queryCast<IWorker>(workers[i].get()))
            worker->detachManager(this);
    }
    m_interval = 0;
}

void CWorkerManager::addEntry(IWorker* worker, bool owning, const char16_t* method) {
    if (!worker)
        throw CInvalidArgError(u"no worker given", method, this);
    m_workers.add(worker, owning);
    recomputeInterval();
    worker->attachManager(this);
}

void CWorkerManager::addFrailWorker(IWorker* worker) {
    addEntry(worker, false, u"CWorkerManager::addFrailWorker");
}

void CWorkerManager::addWorker(IWorker* worker) {
    addEntry(worker, true, u"CWorkerManager::addWorker");
}

void CWorkerManager::removeWorker(IWorker* worker) {
    if (!worker)
        throw CInvalidArgError(u"no worker given", u"CWorkerManager::removeWorker", this);
    worker->detachManager(this);
    m_workers.remove(worker);
    recomputeInterval();
}

void CWorkerManager::updateInterval(IWorker* worker) {
    (void)worker;
    recomputeInterval();
}

void CWorkerManager::work() {
    CFrailArrayStorage& workers = *m_workers.getStorage();
    // Downwards and re-reading the count: a worker may remove itself during its call
    // without making the next one lose its turn or get two.
    for (int32_t i = workers.getCount() - 1; i >= 0; --i) {
        if (i >= workers.getCount())
            continue;
        P<IWorker> worker(checkedCast<IWorker>(workers[i].get()));
        worker->work();
    }
}

int32_t CWorkerManager::getInterval() {
    return m_interval;
}

void CWorkerManager::attachManager(IWorkerManager* manager) {
    if (!manager)
        throw CInvalidArgError(u"no manager given", u"CWorkerManager::attachManager", this);
    m_managers.add(manager, false);
}

void CWorkerManager::detachManager(IWorkerManager* manager) {
    m_managers.remove(manager);
}

void CWorkerManager::recomputeInterval() {
    m_interval = 0;
    CFrailArrayStorage& workers = *m_workers.getStorage();
    for (int32_t i = 0; i < workers.getCount(); ++i) {
        int32_t interval = checkedCast<IWorker>(workers[i].get())->getInterval();
        if (interval == 0)
            continue;
        m_interval = m_interval == 0 ? interval : greatestCommonDivisor(interval, m_interval);
        if (m_interval <= 1) {
            m_interval = 1;
            break;
        }
    }
    CFrailArrayStorage& managers = *m_managers.getStorage();
    for (int32_t i = managers.getCount() - 1; i >= 0; --i) {
        if (i >= managers.getCount())
            continue;
        P<IWorkerManager> manager(checkedCast<IWorkerManager>(managers[i].get()));
        manager->updateInterval(this);
    }
}

} // namespace tessel
