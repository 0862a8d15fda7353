#include "tessel/gui/CWindowSystemBase.h"

#include "tessel/CArray.h"
#include "tessel/CMutexLock.h"
#include "tessel/CNoSuchObjectError.h"
#include "tessel/IString.h"

namespace tessel::gui {

namespace {

// The bucket names every partition with the null key.
String partitionKey(const String& type) {
    return type->isEmpty() ? String() : type;
}

} // namespace

CWindowSystemBase::CWindowSystemBase() : m_mutex(createMutex()), m_factories(make<CPartitionedBucket>()) {}

CWindowSystemBase::~CWindowSystemBase() = default;

void CWindowSystemBase::addCoreWindowFactory(const String& type, IBase* factory) {
    CMutexLock lock(m_mutex);
    m_factories->add(type, factory);
}

bool CWindowSystemBase::removeCoreWindowFactory(const String& type, IBase* factory) {
    // A factory's last reference may go here; it is released after the lock.
    P<IBase> keep(factory);
    CMutexLock lock(m_mutex);
    return m_factories->remove(partitionKey(type), factory);
}

P<IBase> CWindowSystemBase::getCoreWindowFactory(const String& type) {
    P<IBase> factory = findCoreWindowFactory(type);
    if (!factory)
        throw CNoSuchObjectError(
            String::replaceAll(u"No core window factory of type %TYPE% was found.", u"%TYPE%", type));
    return factory;
}

P<IBase> CWindowSystemBase::findCoreWindowFactory(const String& type) {
    if (type->isNull())
        return nullptr;
    CMutexLock lock(m_mutex);
    P<IEnum> factories = m_factories->getEnum(type);
    return factories->hasMoreElements() ? factories->next() : nullptr;
}

P<IEnum> CWindowSystemBase::getCoreWindowFactories(const String& type) {
    // A copy: the caller walks it outside the lock while others may register.
    P<IArray> copy = newArray();
    if (!type->isNull()) {
        CMutexLock lock(m_mutex);
        P<IEnum> factories = m_factories->getEnum(type);
        while (factories->hasMoreElements())
            copy->add(factories->next().get());
    }
    return copy->getEnum();
}

void CWindowSystemBase::addFrailWorker(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::addFrailWorker(worker);
}

void CWindowSystemBase::addWorker(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::addWorker(worker);
}

void CWindowSystemBase::removeWorker(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::removeWorker(worker);
}

void CWindowSystemBase::updateInterval(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::updateInterval(worker);
}

void CWindowSystemBase::work() {
    CMutexLock lock(m_mutex);
    CWorkerManager::work();
}

int32_t CWindowSystemBase::getInterval() {
    CMutexLock lock(m_mutex);
    return CWorkerManager::getInterval();
}

void CWindowSystemBase::attachManager(IWorkerManager* manager) {
    CMutexLock lock(m_mutex);
    CWorkerManager::attachManager(manager);
}

void CWindowSystemBase::detachManager(IWorkerManager* manager) {
    CMutexLock lock(m_mutex);
    CWorkerManager::detachManager(manager);
}

void CWindowSystemBase::recomputeInterval() {
    CMutexLock lock(m_mutex);
    CWorkerManager::recomputeInterval();
}

} // namespace tessel::gui
