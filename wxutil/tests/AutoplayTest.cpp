#include "wxutil/CQuietInsert2.h"

#include "tessel/CObject.h"
#include "tessel/IString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QuietInsert2;

namespace {

class Listener : public tessel::CObject, public virtual IAutoPlayListener {
public:
    Listener(std::vector<std::string>& calls, std::string name, bool answer)
        : m_calls(calls), m_name(std::move(name)), m_answer(answer) {}
    bool allowAutoPlay(const tessel::String&, uint32_t contentType, const tessel::String&, uint32_t serial) override {
        m_calls.push_back(m_name + ":" + std::to_string(contentType) + ":" + std::to_string(serial));
        return m_answer;
    }

private:
    std::vector<std::string>& m_calls;
    std::string m_name;
    bool m_answer;
};

} // namespace

TEST(Autoplay, StarterStartsNothingAndSucceeds) {
    tessel::P<qis::CQuietInsert2> starter = tessel::make<qis::CQuietInsert2>();
    EXPECT_TRUE(starter->start());
    EXPECT_TRUE(starter->start());
}

TEST(Autoplay, SuppressionTogglesOnce) {
    tessel::P<IAutoplayController> controller = createAutoplayController();
    EXPECT_FALSE(controller->enableSuppression()); // not initialised
    ASSERT_TRUE(controller->initialise());
    EXPECT_FALSE(controller->disableSuppression());
    EXPECT_TRUE(controller->enableSuppression());
    EXPECT_FALSE(controller->enableSuppression());
    EXPECT_TRUE(controller->disableSuppression());
    EXPECT_FALSE(controller->disableSuppression());
    EXPECT_TRUE(controller->enableSuppression()); // destroyed while enabled
}

TEST(Autoplay, EveryListenerIsAskedLastAddedFirst) {
    tessel::P<CAutoplayController> controller = tessel::make<CAutoplayController>();
    ASSERT_TRUE(controller->initialise());
    std::vector<std::string> calls;
    EXPECT_TRUE(controller->allowAutoPlay(u"/media/cd", 1, u"DISC", 7)); // nobody asked: runs
    tessel::P<Listener> first = tessel::make<Listener>(calls, "first", true);
    tessel::P<Listener> second = tessel::make<Listener>(calls, "second", false);
    controller->addListener(first);
    controller->addWeakListener(second);
    EXPECT_FALSE(controller->allowAutoPlay(u"/media/cd", 4, u"DISC", 99));
    EXPECT_EQ(calls, (std::vector<std::string>{"second:4:99", "first:4:99"}));
    calls.clear();
    controller->removeListener(second);
    EXPECT_TRUE(controller->allowAutoPlay(u"/media/cd", 4, u"DISC", 99));
    EXPECT_EQ(calls, std::vector<std::string>{"first:4:99"});
}
