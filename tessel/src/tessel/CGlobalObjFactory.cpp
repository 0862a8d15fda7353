#include "tessel/CGlobalObjFactory.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace tessel {

P<IMutex> createMutex() {
    static P<IMutexFactory> factory = createMutexFactory();
    return factory->createMutex();
}

namespace {

// Values that zeroed or stale memory does not hold by chance.
constexpr uint64_t kReadyValue = 0x52454144595F4F4BULL;
constexpr uint64_t kDeadValue = 0xDEADFAC70DEADFACULL;

bool g_factoryCreated = false;

P<IMutex>& instanceCreationMutex() {
    static P<IMutex> mutex = createMutex();
    return mutex;
}

struct SInstanceRecord {
    P<CGlobalObjFactory> factory;
    volatile uint64_t ready = 0;
    volatile uint64_t dead = kDeadValue;

    SInstanceRecord() {
        CMutexLock lock(instanceCreationMutex());
        if (g_factoryCreated)
            return;
        ready = 0;
        factory = make<CGlobalObjFactory>();
        g_factoryCreated = true;
        ready = kReadyValue;
    }
    // Runs at process exit: from here on the factory must not be used.
    ~SInstanceRecord() {
        ready = 0;
        dead = kDeadValue;
        factory = nullptr;
    }
};

} // namespace

P<CGlobalObjFactory>& CGlobalObjFactory::getInstance() {
    static SInstanceRecord record;
    while (record.ready != kReadyValue) {
        if (record.dead == kDeadValue) {
            std::fputs("tessel: the global object factory was used after its teardown\n", stderr);
            std::raise(SIGTRAP);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return record.factory;
}

CGlobalObjFactory::CGlobalObjFactory() : m_mutexFactory(createMutexFactory()) {
    m_creationLock = m_mutexFactory->createMutex();
    m_mapLock = m_mutexFactory->createMutex();
}

CGlobalObjFactory::~CGlobalObjFactory() {
    clear();
    m_creationLock = nullptr;
    m_mutexFactory = nullptr;
    m_mapLock = nullptr;
}

CGlobalObjFactory::IPtrHolder* CGlobalObjFactory::findHolder(const void* key) {
    auto it = m_holders.find(key);
    return it == m_holders.end() ? nullptr : it->second;
}

void CGlobalObjFactory::addHolder(const void* key, IPtrHolder* holder) {
    m_creationList.emplace_back(key, holder);
    try {
        m_holders.emplace(key, holder);
    } catch (...) {
        m_creationList.pop_back();
        throw;
    }
}

void CGlobalObjFactory::clear() {
    // Each holder leaves the table before its object dies, so a destructor that calls an
    // accessor never meets a destroyed holder; an object made that way is cleared as well.
    for (;;) {
        std::pair<const void*, IPtrHolder*> entry;
        {
            CMutexLock lock(m_mapLock);
            if (m_creationList.empty()) {
                m_holders.clear();
                return;
            }
            entry = m_creationList.back();
            m_creationList.pop_back();
            auto it = m_holders.find(entry.first);
            if (it != m_holders.end() && it->second == entry.second)
                m_holders.erase(it);
        }
        entry.second->destroy();
    }
}

} // namespace tessel
