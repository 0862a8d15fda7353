#include "tessel/CException.h"
#include "tessel/gui/win32/CDataObjectToMultiFormatData.h"
#include "tessel/gui/win32/CDragDropOperation.h"
#include "tessel/gui/win32/CDropTarget.h"
#include "tessel/gui/win32/dragDropRules.h"

#include <gtest/gtest.h>

#include <wx/dnd.h>

#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::win32;
using tessel::win32::CDataObjectToMultiFormatData;

namespace {

constexpr int32_t kCopy = 1, kMove = 2, kLink = 4;

class OperationListener : public CObject, public virtual IDragDropListener {
public:
    void dragFeedback(IDragDropOperation* operation) override {
        log.push_back("feedback " + std::to_string(operation->getEffect()));
    }
    void dragFinished(IDragDropOperation* operation) override {
        log.push_back("finished " + std::to_string(operation->getEffect()));
    }
    std::vector<std::string> log;
};

class TargetListener : public CObject, public virtual IDragDropTargetListener {
public:
    explicit TargetListener(int32_t accepted) : accepted(accepted) {}
    int32_t getAcceptedEffects(IDragDropTargetEvent*) override { return accepted; }
    void dragEntered(IDragDropTargetEvent* e) override { say("entered", e); }
    void dragMoved(IDragDropTargetEvent* e) override { say("moved", e); }
    void dragLeft(IDragDropTargetEvent* e) override { say("left", e); }
    void dropped(IDragDropTargetEvent* e) override { say("dropped", e); }

    int32_t accepted;
    std::vector<std::string> log;

private:
    void say(const std::string& what, IDragDropTargetEvent* e) {
        log.push_back(what + " " + std::to_string(e->getEffect()) + " " + std::to_string(e->getPosition().x) + "," +
                      std::to_string(e->getPosition().y));
    }
};

} // namespace

TEST(DropEffectRulesTest, ModifiersAndPreferences) {
    const int32_t ctrl = kKeyControl, shift = kKeyShift;
    const struct {
        int32_t keys, accepted, offered, effect;
    } cases[] = {
        {ctrl, kCopy | kMove, kCopy | kMove, kCopy},              // Ctrl copies where copy is on both sides
        {ctrl | shift, kLink | kCopy, kLink | kCopy, kLink},      // Ctrl+Shift links
        {ctrl | shift, kCopy, kLink | kCopy, kCopy},              // ... else copies
        {ctrl, kMove, kCopy | kMove, kMove},                      // Ctrl without copy accepted: the plain rule
        {shift, kLink | kMove, kLink | kMove, kMove},             // Shift alone changes nothing
        {0, kCopy | kMove | kLink, kCopy | kMove | kLink, kMove}, // move over copy
        {0, kCopy | kLink, kCopy | kMove | kLink, kCopy},         // copy over link
        {0, kLink, kCopy | kLink, kLink},
        {0, 0, kCopy | kMove | kLink, 0}, // nothing accepted
        {ctrl | shift, 0, kLink, 0},
        {0, kMove, kCopy, 0}, // nothing in common
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseDropEffect(c.keys, c.accepted, c.offered), c.effect)
            << c.keys << " " << c.accepted << " " << c.offered;
}

TEST(DropEffectRulesTest, CombinedEffectsNormaliseToNone) {
    for (int32_t effect : {0, 3, 5, 6, 7, 8, -1})
        EXPECT_EQ(normalizeDropEffect(effect), 0) << effect;
    for (int32_t effect : {1, 2, 4})
        EXPECT_EQ(normalizeDropEffect(effect), effect);
    EXPECT_EQ(dropEffectOfDragResult(wxDragCancel), 0);
    EXPECT_EQ(dropEffectOfDragResult(wxDragError), 0);
    EXPECT_EQ(dropEffectOfDragResult(wxDragLink), kLink);
    EXPECT_EQ(dragResultOfDropEffect(kMove), wxDragMove);
}

TEST(DragDropOperationTest, StartsOnceAndEndsWithoutADisplayAtNone) {
    P<CDataObjectToMultiFormatData> data = make<CDataObjectToMultiFormatData>();
    P<CDragDropOperation> operation = make<CDragDropOperation>(data.get(), 0, kCopy | kMove);
    P<OperationListener> listener = make<OperationListener>();
    operation->addDragDropListener(listener.get());
    EXPECT_FALSE(operation->isStarted());
    operation->start();
    EXPECT_TRUE(operation->isStarted());
    EXPECT_TRUE(operation->isFinished());
    EXPECT_EQ(operation->getEffect(), 0);
    EXPECT_EQ(listener->log, (std::vector<std::string>{"finished 0"}));
    try {
        operation->start();
        FAIL() << "a second start went through";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage(), String(u"The drag & drop operation has already begun."));
    }
    EXPECT_EQ(listener->log.size(), 1u);
    EXPECT_EQ(operation->getData().get(), static_cast<IMultiFormatData*>(data.get()));
    EXPECT_EQ(operation->getAllowedEffects(), kCopy | kMove);
}

TEST(DragDropOperationTest, FeedbackAndEndRecordOnlySingleEffects) {
    P<CDragDropOperation> operation = make<CDragDropOperation>(make<CDataObjectToMultiFormatData>().get(), 1, 7);
    P<OperationListener> first = make<OperationListener>(), second = make<OperationListener>();
    std::vector<std::string> order;
    operation->addDragDropListenerWeak(first.get());
    operation->addDragDropListener(second.get());
    operation->giveFeedback(kMove);
    EXPECT_EQ(operation->getEffect(), kMove);
    operation->giveFeedback(kCopy | kMove);
    EXPECT_EQ(operation->getEffect(), 0);
    operation->finish(kCopy | kMove);
    EXPECT_EQ(operation->getEffect(), 0);
    EXPECT_TRUE(operation->isFinished());
    EXPECT_EQ(first->log, (std::vector<std::string>{"feedback 2", "feedback 0", "finished 0"}));
    EXPECT_TRUE(operation->removeDragDropListener(first.get()));
    EXPECT_FALSE(operation->removeDragDropListener(first.get()));
    P<CObject> attached = make<CObject>();
    operation->setAttachedObject(attached.get());
    EXPECT_EQ(operation->getAttachedObject().get(), static_cast<IBase*>(attached.get()));
}

TEST(DropTargetTest, EnterOverDropFollowTheRules) {
    P<TargetListener> listener = make<TargetListener>(kCopy | kMove);
    P<CObject> source = make<CObject>();
    P<CDropTarget> target = make<CDropTarget>(source.get(), nullptr, listener.get(), true);
    P<CDataObjectToMultiFormatData> data = make<CDataObjectToMultiFormatData>();
    EXPECT_EQ(target->dragEnter(data.get(), 0, {1, 2}, kCopy | kMove | kLink), kMove);
    ASSERT_TRUE(target->getCurrentEvent());
    EXPECT_EQ(target->getCurrentEvent()->getSource().get(), static_cast<IBase*>(source.get()));
    EXPECT_EQ(target->getCurrentEvent()->getData().get(), static_cast<IMultiFormatData*>(data.get()));
    int32_t effect = kCopy | kMove;
    EXPECT_TRUE(target->dragOver(kKeyControl, {3, 4}, effect));
    EXPECT_EQ(effect, kCopy);
    effect = kLink;
    EXPECT_TRUE(target->drop(0, {5, 6}, effect));
    EXPECT_EQ(effect, 0);
    EXPECT_EQ(listener->log, (std::vector<std::string>{"entered 2 1,2", "moved 1 3,4", "dropped 0 5,6"}));
    EXPECT_FALSE(target->getCurrentEvent());
}

TEST(DropTargetTest, NothingAcceptedAnswersNone) {
    P<TargetListener> listener = make<TargetListener>(0);
    P<CDropTarget> target = make<CDropTarget>(nullptr, nullptr, listener.get(), false);
    EXPECT_EQ(target->dragEnter(make<CDataObjectToMultiFormatData>().get(), kKeyControl, {0, 0}, 7), 0);
    for (int32_t keys : {0, kKeyControl, kKeyControl | kKeyShift}) {
        int32_t effect = 7;
        EXPECT_TRUE(target->dragOver(keys, {1, 1}, effect));
        EXPECT_EQ(effect, 0);
    }
}

TEST(DropTargetTest, CallsWithoutAnEnteredDragAreRefused) {
    P<TargetListener> listener = make<TargetListener>(7);
    P<CDropTarget> target = make<CDropTarget>(nullptr, nullptr, listener.get(), true);
    int32_t effect = 7;
    EXPECT_FALSE(target->dragOver(0, {0, 0}, effect));
    EXPECT_FALSE(target->dragLeave());
    EXPECT_FALSE(target->drop(0, {0, 0}, effect));
    target->dragEnter(make<CDataObjectToMultiFormatData>().get(), 0, {0, 0}, 7);
    EXPECT_TRUE(target->dragLeave());
    EXPECT_FALSE(target->drop(0, {0, 0}, effect));
    EXPECT_EQ(listener->log, (std::vector<std::string>{"entered 2 0,0", "left 2 0,0"}));
}
