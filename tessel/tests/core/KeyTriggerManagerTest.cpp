#include "tessel/CArray.h"
#include "tessel/CKeyCombination.h"
#include "tessel/CKeyTriggerManager.h"
#include "tessel/IKeyboardManager.h"
#include "tessel/IString.h"
#include "tessel/ITimeManager.h"
#include "tessel/win32/CTimeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace tessel;

namespace {

constexpr int32_t kControl = -2;
constexpr int32_t kShift = -3;
constexpr int32_t kK = 'k';
constexpr int32_t kC = 'c';
constexpr int32_t kS = 's';

// A clock the test moves by hand, put in place of the time manager for one test.
class ManualClock {
public:
    ManualClock() : m_saved(getTimeManager()) {
        getTimeManager() = make<win32::CTimeManager>([this] {
            return timespec{time_t(m_millis / 1000), long(m_millis % 1000) * 1000000L};
        });
    }
    ~ManualClock() { getTimeManager() = m_saved; }
    void advance(int64_t millis) { m_millis += millis; }

private:
    P<ITimeManager> m_saved;
    int64_t m_millis = 1700000000000;
};

// A trigger with a short time-out whose callbacks record their calls.
class FakeTrigger : public CObject, public virtual IKeyTrigger {
public:
    FakeTrigger(const std::string& name, const std::vector<std::u16string>& combinations, int64_t timeout = 50)
        : m_name(name), m_timeout(timeout) {
        for (const std::u16string& text : combinations)
            m_combinations.push_back(make<CKeyCombination>(String(text.c_str())));
    }
    String getName() override { return String(u"fake"); }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() override { return m_enabled; }
    int32_t getCombinationCount() override { return int32_t(m_combinations.size()); }
    P<IKeyCombination> getCombination(int32_t index) override { return m_combinations.at(size_t(index)); }
    int64_t getTimeout() override { return m_timeout; }
    KeyTriggerListenerList& getListeners() override { return m_listeners; }

    void addCallback(KeyTriggerCallback callback, void* context) {
        m_listeners.push_front(SKeyTriggerListener{PFrail<IBase>(), callback, context});
    }

    std::string m_name;

private:
    bool m_enabled = true;
    int64_t m_timeout;
    std::vector<P<IKeyCombination>> m_combinations;
    KeyTriggerListenerList m_listeners;
};

std::vector<std::string> s_calls;

void record(void* context, IKeyTrigger* trigger) {
    auto* fake = dynamic_cast<FakeTrigger*>(trigger);
    s_calls.push_back((fake ? fake->m_name : std::string("?")) + ":" + static_cast<const char*>(context));
}

class KeyTriggerManagerTest : public testing::Test {
protected:
    void SetUp() override { s_calls.clear(); }

    P<FakeTrigger> trigger(const std::string& name, const std::vector<std::u16string>& combinations) {
        P<FakeTrigger> made = make<FakeTrigger>(name, combinations);
        made->addCallback(&record, const_cast<char*>("cb"));
        return made;
    }

    ManualClock clock;
};

TEST_F(KeyTriggerManagerTest, SingleStepFiresOnceWhileHeldAndAgainAfterRelease) {
    P<CKeyTriggerManager> manager = make<CKeyTriggerManager>(false);
    P<FakeTrigger> save = trigger("save", {u"Control+s"});
    manager->addTrigger(save.get());

    manager->keyDown(kControl);
    EXPECT_TRUE(s_calls.empty());
    manager->keyDown(kS);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"save:cb"}));
    for (int i = 0; i < 5; ++i) {
        clock.advance(100);
        manager->work();
    }
    manager->keyDown(kShift); // an extra key does not matter
    EXPECT_EQ(s_calls.size(), 1u);

    manager->keyUp(kS);
    manager->keyDown(kS);
    EXPECT_EQ(s_calls.size(), 2u);
}

TEST_F(KeyTriggerManagerTest, TwoStepSequenceWithinAndBeyondTheTimeOut) {
    P<CKeyTriggerManager> manager = make<CKeyTriggerManager>(false);
    P<FakeTrigger> comment = trigger("comment", {u"Control+k", u"Control+c"});
    manager->addTrigger(comment.get());

    manager->keyDown(kControl);
    manager->keyDown(kK);
    manager->keyUp(kK);
    clock.advance(40);
    manager->keyDown(kC);
    EXPECT_EQ(s_calls.size(), 1u);
    manager->keyUp(kC);
    manager->keyUp(kControl);

    // The second step comes too late: the sequence starts again.
    manager->keyDown(kControl);
    manager->keyDown(kK);
    manager->keyUp(kK);
    manager->keyUp(kControl);
    clock.advance(51);
    manager->keyDown(kControl);
    manager->keyDown(kC);
    EXPECT_EQ(s_calls.size(), 1u);
    manager->keyUp(kC);
    manager->keyUp(kControl);

    // Holding the first combination keeps the sequence alive past the time-out.
    manager->keyDown(kControl);
    manager->keyDown(kK);
    for (int i = 0; i < 4; ++i) {
        clock.advance(30);
        manager->work();
    }
    manager->keyUp(kK);
    clock.advance(30);
    manager->keyDown(kC);
    EXPECT_EQ(s_calls.size(), 2u);
}

TEST_F(KeyTriggerManagerTest, LaterRecordsCallbacksRunFirst) {
    P<CKeyTriggerManager> manager = make<CKeyTriggerManager>(false);
    P<FakeTrigger> first = trigger("first", {u"Control+s"});
    P<FakeTrigger> second = trigger("second", {u"s"});
    second->addCallback(&record, const_cast<char*>("newer"));
    manager->addTrigger(first.get());
    manager->addTrigger(second.get());
    manager->keyDown(kControl);
    manager->keyDown(kS);
    // Both fired in the same check: the later record first, its list in order.
    EXPECT_EQ(s_calls, (std::vector<std::string>{"second:newer", "second:cb", "first:cb"}));
}

// Removes its own listener entry from the trigger it is called for.
void removeSelf(void* context, IKeyTrigger* trigger) {
    s_calls.push_back(std::string("remove:") + static_cast<const char*>(context));
    KeyTriggerListenerList& list = trigger->getListeners();
    list.remove_if([](const SKeyTriggerListener& entry) { return entry.callback == &removeSelf; });
}

TEST_F(KeyTriggerManagerTest, CallbackMayRemoveItself) {
    P<CKeyTriggerManager> manager = make<CKeyTriggerManager>(false);
    P<FakeTrigger> save = trigger("save", {u"Control+s"});
    save->addCallback(&removeSelf, const_cast<char*>("once"));
    manager->addTrigger(save.get());
    manager->keyDown(kControl);
    manager->keyDown(kS);
    manager->keyUp(kS);
    manager->keyDown(kS);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"remove:once", "save:cb", "save:cb"}));
}

TEST_F(KeyTriggerManagerTest, RemovedDisabledAndEmptyTriggersDoNotFire) {
    P<CKeyTriggerManager> manager = make<CKeyTriggerManager>(false);
    P<FakeTrigger> save = trigger("save", {u"Control+s"});
    P<FakeTrigger> none = trigger("none", {});
    manager->addTrigger(none.get());
    manager->addTrigger(save.get());
    manager->addTrigger(save.get());
    manager->removeTrigger(save.get());
    manager->keyDown(kControl);
    manager->keyDown(kS);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"save:cb"}));
    manager->keyUp(kS);
    save->setEnabled(false);
    manager->keyDown(kS);
    EXPECT_EQ(s_calls.size(), 1u);
    manager->keyUp(kS);
    manager->removeTrigger(save.get());
    manager->removeTrigger(save.get());
    save->setEnabled(true);
    manager->keyDown(kS);
    EXPECT_EQ(s_calls.size(), 1u);
    EXPECT_EQ(manager->getInterval(), 50);
}

TEST_F(KeyTriggerManagerTest, ResetForgetsKeysAndProgress) {
    P<CKeyTriggerManager> manager = make<CKeyTriggerManager>(false);
    P<FakeTrigger> comment = trigger("comment", {u"Control+k", u"Control+c"});
    manager->addTrigger(comment.get());
    manager->keyDown(kControl);
    manager->keyDown(kK);
    manager->reset();
    manager->keyDown(kC);
    EXPECT_TRUE(s_calls.empty());
}

// Answers key states from a set the test fills; names as the real manager would.
class FakeKeyboard : public CObject, public virtual IKeyboardManager {
public:
    explicit FakeKeyboard(P<IKeyboardManager> real) : m_real(std::move(real)) {}
    bool isKeyDown(int32_t keyCode) override { return down.count(keyCode) != 0; }
    bool isKeyStateSupported() override { return true; }
    bool isKeyDownNow(int32_t keyCode) override { return isKeyDown(keyCode); }
    String getKeyName(int32_t keyCode) override { return m_real->getKeyName(keyCode); }
    int32_t getKeyCode(const String& name) override { return m_real->getKeyCode(name); }

    std::set<int32_t> down;

private:
    P<IKeyboardManager> m_real;
};

TEST_F(KeyTriggerManagerTest, KeyboardStateModeAsksTheKeyboardManager) {
    P<IKeyboardManager> saved = getKeyboardManager();
    P<FakeKeyboard> keyboard = make<FakeKeyboard>(saved);
    getKeyboardManager() = keyboard;
    {
        P<CKeyTriggerManager> manager = make<CKeyTriggerManager>(true);
        P<FakeTrigger> save = trigger("save", {u"Control+s"});
        manager->addTrigger(save.get());
        // The manager's own list does not count in this mode.
        manager->keyDown(kControl);
        manager->keyDown(kS);
        EXPECT_TRUE(s_calls.empty());
        keyboard->down = {kControl, kS};
        manager->work();
        manager->work();
        EXPECT_EQ(s_calls.size(), 1u);
        keyboard->down = {kControl};
        manager->work();
        keyboard->down = {kControl, kS};
        manager->work();
        EXPECT_EQ(s_calls.size(), 2u);

        // A repeated key-down runs no check; a key-up of a key that is not down does.
        keyboard->down = {};
        manager->keyDown(kShift);
        keyboard->down = {kControl, kS};
        manager->keyDown(kShift);
        EXPECT_EQ(s_calls.size(), 2u);
        manager->keyUp('x');
        EXPECT_EQ(s_calls.size(), 3u);
    }
    getKeyboardManager() = saved;
}

} // namespace
