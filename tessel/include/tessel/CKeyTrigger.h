#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/IKeyTrigger.h"

namespace tessel {

// A trigger made from its text: key combinations separated by commas, for example
// "Control+K,Control+C". Enabled, with a time-out of 2500 ms, when made.
class CKeyTrigger : public CObject, public virtual IKeyTrigger {
public:
    // Bad key text raises CParseError. The listener gets a reference only when `owning`;
    // a listener entry is made when a listener or a call-back is given.
    CKeyTrigger(const String& name, const String& keyText, IBase* listener = nullptr, bool owning = false,
                KeyTriggerCallback callback = nullptr, void* context = nullptr);
    ~CKeyTrigger() override;
    CKeyTrigger(const CKeyTrigger&) = delete;
    CKeyTrigger& operator=(const CKeyTrigger&) = delete;

    String getName() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() override;
    int32_t getCombinationCount() override;
    P<IKeyCombination> getCombination(int32_t index) override;
    int64_t getTimeout() override;
    KeyTriggerListenerList& getListeners() override;

private:
    String m_name;
    bool m_enabled = true;
    int64_t m_timeout = 2500;
    P<IArray> m_combinations;
    KeyTriggerListenerList m_listeners;
};

} // namespace tessel
