#include "tessel/CLogManager.h"

#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/IString.h"

#include <vector>

namespace tessel {

CLogManager::CLogManager() : m_mutex(createMutex()), m_components(0, 0.8, 2.0) {}

CLogManager::~CLogManager() {
    for (int32_t i = 0; i < m_components.getBucketCount(); ++i) {
        for (auto* entry = m_components.getBucket(i); entry; entry = entry->next)
            deleteList(entry->value);
    }
    m_components.clear();
    deleteList(m_all);
}

void CLogManager::deleteList(LogList* node) {
    while (node) {
        LogList* next = node->next;
        node->log->release();
        delete node;
        node = next;
    }
}

template <class Visit> void CLogManager::forEachSink(const String& component, Visit visit) {
    // The sinks are taken first, so one that adds or removes registrations from inside
    // its call does not pull a node from under the walk.
    std::vector<P<ILog>> sinks;
    if (auto* entry = m_components.find(component)) {
        for (LogList* node = entry->value; node; node = node->next)
            sinks.emplace_back(node->log);
    }
    for (LogList* node = m_all; node; node = node->next)
        sinks.emplace_back(node->log);
    for (P<ILog>& sink : sinks)
        visit(sink.get());
}

void CLogManager::setFormat(const String& component, const String& format) {
    CMutexLock lock(m_mutex);
    // An empty component is no key of the registry, so it reaches the all-component sinks only.
    forEachSink(component, [&](ILog* sink) { sink->setFormat(component, format); });
}

void CLogManager::setLevel(int32_t level) {
    CMutexLock lock(m_mutex);
    m_level = level;
}

int32_t CLogManager::getLevel() {
    CMutexLock lock(m_mutex);
    return m_level;
}

void CLogManager::log(int32_t level, const String& component, const String& message, int64_t time) {
    CMutexLock lock(m_mutex);
    if (level < m_level)
        return;
    forEachSink(component, [&](ILog* sink) { sink->log(level, component, message, time); });
}

void CLogManager::addLog(const String& component, ILog* log) {
    if (!log)
        throw CInvalidArgError(u"no log", u"CLogManager::addLog", this);
    CMutexLock lock(m_mutex);
    auto* node = new LogList{log, nullptr};
    log->addRef();
    if (component->isEmpty()) {
        node->next = m_all;
        m_all = node;
    } else if (auto* entry = m_components.find(component)) {
        node->next = entry->value->next;
        entry->value->next = node;
    } else {
        try {
            m_components.put(component, node);
        } catch (...) {
            deleteList(node);
            throw;
        }
    }
}

void CLogManager::removeLog(const String& component, ILog* log) {
    CMutexLock lock(m_mutex);
    bool all = component->isEmpty();
    LogList* head;
    if (all) {
        head = m_all;
    } else {
        auto* entry = m_components.find(component);
        if (!entry)
            return;
        head = entry->value;
    }
    LogList* previous = nullptr;
    LogList* node = head;
    while (node && node->log != log) {
        previous = node;
        node = node->next;
    }
    if (!node)
        return;
    if (previous)
        previous->next = node->next;
    else if (all)
        m_all = node->next;
    else if (node->next)
        m_components.put(component, node->next);
    else
        m_components.remove(component);
    node->next = nullptr;
    deleteList(node);
}

} // namespace tessel
