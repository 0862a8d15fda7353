#pragma once

#include "tessel/IBase.h"
#include "tessel/IKeyCombination.h"
#include "tessel/P.h"
#include "tessel/PFrail.h"
#include "tessel/String.h"

#include <cstdint>
#include <forward_list>

namespace tessel {

class IKeyTrigger;

// Called when a trigger fires, with the context word given along with it.
using KeyTriggerCallback = void (*)(void* context, IKeyTrigger* trigger);

// One party to tell when a trigger fires: an object (owned or only watched), the call-back
// and its context, handed unchanged to whoever fires the trigger.
struct SKeyTriggerListener {
    PFrail<IBase> listener;
    KeyTriggerCallback callback = nullptr;
    void* context = nullptr;
};

// Newest entry first.
using KeyTriggerListenerList = std::forward_list<SKeyTriggerListener>;

// A named shortcut: key combinations to press one after the other, each within the
// time-out of the previous one.
class IKeyTrigger : public virtual IBase {
public:
    virtual String getName() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() = 0;
    virtual int32_t getCombinationCount() = 0;
    // None when the item at the index is no key combination.
    virtual P<IKeyCombination> getCombination(int32_t index) = 0;
    virtual int64_t getTimeout() = 0;
    // The trigger's own list, for the trigger manager to call.
    virtual KeyTriggerListenerList& getListeners() = 0;
};

} // namespace tessel
