#include "tessel/CKeyTriggerManager.h"

#include "tessel/CMutexLock.h"
#include "tessel/IKeyboardManager.h"
#include "tessel/ITimeManager.h"

#include <iterator>
#include <vector>

namespace tessel {

CKeyTriggerManager::CKeyTriggerManager(bool useKeyboardState)
    : m_mutex(createMutex()), m_useKeyboardState(useKeyboardState) {}

CKeyTriggerManager::~CKeyTriggerManager() {
    for (int32_t i = m_triggers.getCount() - 1; i >= 0; --i)
        m_triggers[i].reset();
    m_triggers.clear();
}

void CKeyTriggerManager::addTrigger(IKeyTrigger* trigger) {
    if (!trigger)
        return;
    CMutexLock lock(m_mutex);
    auto data = std::make_unique<TriggerData>();
    data->trigger = trigger;
    data->lastTime = getTimeManager()->getCurrentTimeMillis();
    m_triggers.add(std::move(data));
}

void CKeyTriggerManager::removeTrigger(IKeyTrigger* trigger) {
    CMutexLock lock(m_mutex);
    for (int32_t i = m_triggers.getCount() - 1; i >= 0; --i) {
        if (m_triggers[i]->trigger.get() == trigger) {
            m_triggers.removeAt(i);
            return;
        }
    }
}

void CKeyTriggerManager::keyDown(int32_t keyCode) {
    CMutexLock lock(m_mutex);
    for (int32_t i = 0; i < m_downKeys.getCount(); ++i) {
        if (m_downKeys[i].keyCode == keyCode)
            return;
    }
    m_downKeys.add(DownKey{keyCode, 1});
    check();
}

void CKeyTriggerManager::keyUp(int32_t keyCode) {
    CMutexLock lock(m_mutex);
    for (int32_t i = 0; i < m_downKeys.getCount(); ++i) {
        if (m_downKeys[i].keyCode == keyCode) {
            m_downKeys.removeAt(i);
            break;
        }
    }
    check();
}

void CKeyTriggerManager::reset() {
    CMutexLock lock(m_mutex);
    m_downKeys.clear();
    for (int32_t i = 0; i < m_triggers.getCount(); ++i) {
        m_triggers[i]->step = 0;
        m_triggers[i]->holding = false;
    }
}

void CKeyTriggerManager::work() {
    check();
}

int32_t CKeyTriggerManager::getInterval() {
    return 50;
}

void CKeyTriggerManager::attachManager(IWorkerManager* /*manager*/) {}

void CKeyTriggerManager::detachManager(IWorkerManager* /*manager*/) {}

bool CKeyTriggerManager::isDown(int32_t keyCode) {
    if (m_useKeyboardState)
        return getKeyboardManager()->isKeyDown(keyCode);
    for (int32_t i = 0; i < m_downKeys.getCount(); ++i) {
        if (m_downKeys[i].keyCode == keyCode)
            return true;
    }
    return false;
}

// Extra keys held down do not matter.
bool CKeyTriggerManager::isPressed(IKeyCombination* combination) {
    if (!combination)
        return false;
    const int32_t count = combination->getCount();
    for (int32_t i = 0; i < count; ++i) {
        if (!isDown(combination->getKey(i)))
            return false;
    }
    return true;
}

void CKeyTriggerManager::check() {
    std::vector<P<IKeyTrigger>> fired;
    {
        CMutexLock lock(m_mutex);
        const int64_t now = getTimeManager()->getCurrentTimeMillis();
        m_advanced = false;
        m_fired = false;

        for (int32_t i = 0; i < m_triggers.getCount(); ++i) {
            TriggerData& data = *m_triggers[i];
            if (!data.trigger->isEnabled()) {
                data.holding = false;
                data.step = 0;
            } else if (now - data.lastTime > data.trigger->getTimeout()) {
                data.step = 0;
            }
        }

        for (int32_t i = 0; i < m_triggers.getCount(); ++i) {
            TriggerData& data = *m_triggers[i];
            IKeyTrigger* trigger = data.trigger.get();
            const int32_t count = trigger->getCombinationCount();
            if (!trigger->isEnabled() || count < 1)
                continue;
            // A step at the count is never left behind, but it would read past the end.
            if (data.step >= count)
                data.step = 0;
            // Each pass of this loop moves the trigger on by one combination at most.
            while (true) {
                if (isPressed(trigger->getCombination(data.step).get())) {
                    if (data.holding)
                        break;
                    ++data.step;
                    m_advanced = true;
                    data.lastTime = now;
                    if (data.step == count) {
                        fired.push_back(data.trigger);
                        data.step = 0;
                        data.holding = true;
                        m_fired = true;
                        break;
                    }
                } else {
                    if (data.step != 0) {
                        if (isPressed(trigger->getCombination(data.step - 1).get()))
                            data.lastTime = now;
                    } else {
                        data.holding = false;
                    }
                    break;
                }
            }
        }
    }

    for (auto it = fired.rbegin(); it != fired.rend(); ++it) {
        IKeyTrigger* trigger = it->get();
        KeyTriggerListenerList& listeners = trigger->getListeners();
        for (auto entry = listeners.begin(); entry != listeners.end();) {
            // Found before the call, so that a callback may remove itself.
            auto next = std::next(entry);
            if (entry->callback)
                entry->callback(entry->context, trigger);
            entry = next;
        }
    }
}

} // namespace tessel
