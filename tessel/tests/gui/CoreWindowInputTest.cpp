#include "InputRecorder.h"

#include "tessel/IObservableValueList.h"
#include "tessel/gui/CWindow.h"
#include "tessel/gui/win32/CCoreWindowInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::win32;

namespace {

using Lines = std::vector<std::string>;

class PlainWindow : public CWindow {
protected:
    P<ICoreWindow> createCoreWindow() override { return nullptr; }
};

// A 100 x 50 client area; capture calls are recorded.
class Host : public CCoreWindowInput::IHost {
public:
    void captureMouse() override { calls.push_back("capture"); }
    void releaseMouse() override { calls.push_back("release capture"); }
    CRect getClientArea() override { return {0, 0, 100, 50}; }
    Lines calls;
};

class CoreWindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        input.buttonListeners.add(recorder.get(), true);
        input.dragListeners.add(recorder.get(), true);
        input.moveListeners.add(recorder.get(), true);
        input.crossListeners.add(recorder.get(), true);
    }

    Host host;
    P<PlainWindow> window = make<PlainWindow>();
    CCoreWindowInput input{&host, window.get()};
    P<InputRecorder> recorder = make<InputRecorder>();
};

} // namespace

TEST_F(CoreWindowInputTest, AClickIsPressReleaseClickWithoutDragEvents) {
    input.buttonDown(0, {5, 5});
    input.buttonUp(0, {5, 5});
    EXPECT_EQ(recorder->log, (Lines{"press 0", "release 0", "click 0"}));
    EXPECT_TRUE(host.calls.empty() || host.calls == Lines{"release capture"});
    EXPECT_EQ(input.getDragButton(), -1);
}

// GTK reports the second press before the double click; the double click adds only its own event.
TEST_F(CoreWindowInputTest, ADoubleClickGivesTheSevenEvents) {
    input.buttonDown(0, {5, 5});
    input.buttonUp(0, {5, 5});
    input.buttonDown(0, {5, 5});
    input.doubleClick(0, {5, 5});
    input.buttonUp(0, {5, 5});
    EXPECT_EQ(recorder->log, (Lines{"press 0", "release 0", "click 0", "press 0", "double 0", "release 0", "click 0"}));
}

// When the double click is queued already, wxGTK leaves out the second press.
TEST_F(CoreWindowInputTest, ADoubleClickWithoutItsSecondPressGivesTheSameEvents) {
    input.buttonDown(2, {5, 5});
    input.buttonUp(2, {5, 5});
    input.doubleClick(2, {5, 5});
    input.buttonUp(2, {5, 5});
    EXPECT_EQ(recorder->log, (Lines{"press 2", "release 2", "click 2", "press 2", "double 2", "release 2", "click 2"}));
}

TEST_F(CoreWindowInputTest, PressMoveReleaseDragsAndEndsUncancelled) {
    input.buttonDown(1, {5, 5});
    input.mouseMove({8, 9});
    input.buttonUp(1, {8, 9});
    EXPECT_EQ(recorder->withoutMoves(), (Lines{"press 1", "drag start", "enter", "release 1", "click 1", "drag end"}));
    EXPECT_EQ(host.calls, (Lines{"capture", "release capture"}));
    EXPECT_EQ(input.getDragButton(), -1);
}

TEST_F(CoreWindowInputTest, MovesOutsideTheClientWhileDraggingAreDragsOnly) {
    input.buttonDown(0, {5, 5});
    input.mouseMove({10, 10});
    input.mouseMove({150, 10});
    input.mouseMove({-1, 20});
    input.mouseMove({20, 60});
    input.buttonUp(0, {20, 60});
    EXPECT_EQ(recorder->log, (Lines{"press 0", "drag start", "enter", "move 10,10", "drag", "drag", "drag",
                                    "release 0", "click 0", "drag end"}));
}

TEST_F(CoreWindowInputTest, LosingTheCaptureCancelsTheDrag) {
    input.buttonDown(0, {5, 5});
    input.mouseMove({6, 6});
    input.captureLost();
    input.buttonUp(0, {6, 6});
    EXPECT_EQ(recorder->withoutMoves(),
              (Lines{"press 0", "drag start", "enter", "drag end cancelled", "release 0", "click 0"}));
}

TEST_F(CoreWindowInputTest, AReleaseOrCaptureLossWhilePendingGivesNoDragEvent) {
    input.buttonDown(0, {5, 5});
    input.captureLost();
    input.buttonDown(0, {5, 5});
    input.buttonUp(0, {5, 5});
    EXPECT_EQ(recorder->log, (Lines{"press 0", "press 0", "release 0", "click 0"}));
}

TEST_F(CoreWindowInputTest, OnlyTheButtonThatStartedEndsTheDrag) {
    input.buttonDown(0, {5, 5});
    input.mouseMove({7, 7});
    input.buttonDown(1, {7, 7});
    input.buttonUp(1, {7, 7});
    EXPECT_EQ(input.getDragButton(), 0);
    input.buttonUp(0, {7, 7});
    EXPECT_EQ(recorder->withoutMoves().back(), "drag end");
}

TEST(CoreWindowInputPlainTest, NoDragListenersNoDragState) {
    Host host;
    CCoreWindowInput input(&host, nullptr);
    P<InputRecorder> recorder = make<InputRecorder>();
    input.buttonListeners.add(recorder.get(), true);
    input.buttonDown(0, {1, 1});
    input.mouseMove({3, 3});
    input.buttonUp(0, {3, 3});
    EXPECT_EQ(recorder->log, (Lines{"press 0", "release 0", "click 0"}));
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(CoreWindowInputTest, CrossingsAreToldOnChangeOnly) {
    input.setMouseInside(true);
    input.setMouseInside(true);
    input.setMouseInside(false);
    input.setMouseInside(false);
    input.mouseMove({1, 1});
    EXPECT_EQ(recorder->log, (Lines{"enter", "leave", "enter", "move 1,1"}));
}

TEST_F(CoreWindowInputTest, AWheelNotchIsOneStepEitherWay) {
    std::vector<double> steps;
    window->getWheelCallbacks().push_back(
        {[](void* data, IWindow*, IEvent* event) {
             static_cast<std::vector<double>*>(data)->push_back(dynamic_cast<IMouseWheelEvent*>(event)->getDelta());
         },
         &steps});
    input.mouseWheel(120, {1, 2});
    input.mouseWheel(-120, {1, 2});
    input.mouseWheel(60, {1, 2});
    EXPECT_EQ(steps, (std::vector<double>{1.0, -1.0, 0.5}));
}

TEST(CaptionHeightTest, OnlyWholeNumbersCount) {
    P<PlainWindow> window = make<PlainWindow>();
    EXPECT_FALSE(captionHeightOf(window.get()).has_value());
    const struct {
        const char16_t* value;
        std::optional<int32_t> height;
    } cases[] = {{u"30", 30}, {u"0", 0}, {u"-5", -5}, {u"abc", std::nullopt}, {u"30px", std::nullopt},
                 {u"", std::nullopt}, {u"99999999999", std::nullopt}, {u" 30", std::nullopt}};
    for (const auto& c : cases) {
        window->getProperties()->setString(u"window-caption", c.value);
        EXPECT_EQ(captionHeightOf(window.get()), c.height) << InputRecorder::text(String(c.value));
    }
}
