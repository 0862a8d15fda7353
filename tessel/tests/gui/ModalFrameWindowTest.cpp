#include "FrameTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CNoSuchObjectError.h"
#include "tessel/gui/CModalFrameWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::gui;

namespace {

class ModalFrameWindowTest : public ::testing::Test, public FrameSystem {
protected:
    void SetUp() override {
        frame = make<CModalFrameWindow>(0, u"Modal", nullptr, nullptr, system.get());
        core = frames->last;
        ASSERT_TRUE(frame->hasCoreWindow());
        listener = make<FrameLog>(&log, "");
        frame->addVisibilityListener(listener.get());
    }

    P<CModalFrameWindow> frame;
    P<FakeCoreWindow> core;
    std::vector<std::string> log;
    P<FrameLog> listener;
};

} // namespace

TEST_F(ModalFrameWindowTest, RunModalShowsAHiddenWindowForTheLoopOnly) {
    bool visibleInLoop = false;
    core->inModal = [&] { visibleInLoop = core->visible; };
    EXPECT_EQ(frame->runModal(), 0);
    EXPECT_TRUE(visibleInLoop);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "hidden"}));

    log.clear();
    frame->setVisible(true);
    frame->runModal();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"shown"}));
}

TEST_F(ModalFrameWindowTest, EndModalGivesRunModalItsResultAndKeepsTheStoredOne) {
    frame->setResult(3);
    core->inModal = [&] { frame->endModal(5); };
    EXPECT_EQ(frame->runModal(), 5);
    EXPECT_EQ(frame->getResult(), 3);
}

TEST_F(ModalFrameWindowTest, CloseBoxEndsTheLoopWithTheResult) {
    core->inModal = [&] { EXPECT_TRUE(core->requestClose()); };
    EXPECT_EQ(frame->runModal(), 0);
    frame->setResult(2);
    EXPECT_EQ(core->closeResult, 2);
    EXPECT_EQ(frame->runModal(), 2);
    // A new core takes the result the frame keeps.
    frame->setOwner(nullptr);
    EXPECT_NE(frames->last.get(), core.get());
    EXPECT_EQ(frames->last->closeResult, 2);
}

TEST_F(ModalFrameWindowTest, ListenerThatSaysNoKeepsTheFrameOpen) {
    std::vector<std::string> closing;
    P<FrameLog> first = make<FrameLog>(&closing, "first"), last = make<FrameLog>(&closing, "last", false);
    frame->addFrameWindowListener(first.get());
    frame->addFrailFrameWindowListener(last.get());
    core->inModal = [&] {
        EXPECT_FALSE(core->requestClose());
        EXPECT_FALSE(core->loopEnded);
        frame->endModal(7);
    };
    EXPECT_EQ(frame->runModal(), 7);
    EXPECT_EQ(closing, (std::vector<std::string>{"last canClose"}));

    closing.clear();
    last->allowClose = true;
    core->inModal = [&] { core->requestClose(); };
    frame->setResult(4);
    EXPECT_EQ(frame->runModal(), 4);
    EXPECT_EQ(closing, (std::vector<std::string>{"last canClose", "first canClose", "last onClose", "first onClose"}));
}

TEST_F(ModalFrameWindowTest, WithoutACoreRunModalAnswersZeroAtOnce) {
    frame->setResult(9);
    frame->unrealize();
    ASSERT_FALSE(frame->hasCoreWindow());
    frame->endModal(5);
    EXPECT_EQ(frame->runModal(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_EQ(frame->getResult(), 9);
    EXPECT_EQ(std::count(core->calls.begin(), core->calls.end(), "runModal"), 0);
}

TEST_F(ModalFrameWindowTest, ModalFrameIsAFrameOverItsOwnFactory) {
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(textOf(core->text), "Modal");
    // Frame state goes to the modal core, and comes back from it.
    frame->setResizable(false);
    EXPECT_FALSE(core->resizable);
    core->rect = {1, 2, 30, 40};
    EXPECT_EQ(frame->getRect(), (CRect{1, 2, 30, 40}));

    P<FakeWindowSystem> other = make<FakeWindowSystem>();
    other->addCoreWindowFactory(CoreFrameWindowFactoryName, frames.get());
    EXPECT_THROW(make<CModalFrameWindow>(0, u"", nullptr, nullptr, other.get()), CNoSuchObjectError);
    other->addCoreWindowFactory(CoreModalFrameWindowFactoryName, canvases.get());
    EXPECT_THROW(make<CModalFrameWindow>(0, u"", nullptr, nullptr, other.get()), CCastError);
}

TEST_F(ModalFrameWindowTest, LoopThatFailsStillHidesTheWindowAgain) {
    core->inModal = [] { throw CInvalidArgError(u"loop"); };
    EXPECT_THROW(frame->runModal(), CInvalidArgError);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "hidden"}));
}
