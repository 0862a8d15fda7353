#pragma once

#include "tessel/CObject.h"
#include "tessel/IKeyTrigger.h"
#include "tessel/IMutex.h"
#include "tessel/IWorker.h"
#include "tessel/P.h"
#include "tessel/TSimpleArray.h"

#include <cstdint>
#include <memory>

namespace tessel {

// Follows the keys of one window going down and up and fires the triggers whose
// combinations were pressed in order, each within its trigger's time-out. As a worker
// (interval 50 ms) it also lets time-outs pass while no key moves.
//
// Every operation holds the manager's re-entrant mutex; callbacks run after a check has
// let go of it, but while keyDown or keyUp still hold it, so a callback must not wait for
// another thread that uses the same manager.
class CKeyTriggerManager : public CObject, public virtual IWorker {
public:
    struct TriggerData {
        P<IKeyTrigger> trigger;
        int32_t step = 0;     // the combination to match next
        bool holding = false; // fired, and its keys not yet let go
        int64_t lastTime = 0; // milliseconds, when the trigger last made progress
    };
    struct DownKey {
        int32_t keyCode = 0;
        int32_t count = 0;
    };

    // With `useKeyboardState` a key counts as down when the keyboard manager says so;
    // otherwise when keyDown reported it and keyUp has not yet.
    explicit CKeyTriggerManager(bool useKeyboardState);
    ~CKeyTriggerManager() override;
    CKeyTriggerManager(const CKeyTriggerManager&) = delete;
    CKeyTriggerManager& operator=(const CKeyTriggerManager&) = delete;

    void addTrigger(IKeyTrigger* trigger);
    // The last record of the trigger goes; nothing happens when there is none.
    void removeTrigger(IKeyTrigger* trigger);
    // A key already down (auto-repeat) changes nothing and runs no check.
    void keyDown(int32_t keyCode);
    // Runs a check whether or not the key was down.
    void keyUp(int32_t keyCode);
    // Forgets the keys and the progress of every trigger, as when the window loses the
    // keyboard.
    void reset();

    void work() override;
    int32_t getInterval() override;
    void attachManager(IWorkerManager* manager) override;
    void detachManager(IWorkerManager* manager) override;

private:
    void check();
    bool isPressed(IKeyCombination* combination);
    bool isDown(int32_t keyCode);

    TSimpleArray<std::unique_ptr<TriggerData>> m_triggers{10};
    bool m_advanced = false;
    bool m_fired = false;
    P<IMutex> m_mutex;
    bool m_useKeyboardState;
    TSimpleArray<DownKey> m_downKeys{10};
};

} // namespace tessel
