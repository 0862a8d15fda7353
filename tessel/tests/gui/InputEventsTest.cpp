#include "tessel/CArray.h"
#include "tessel/CConstArray.h"
#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/gui/CDragDropTargetEvent.h"
#include "tessel/gui/CFileDropEvent.h"
#include "tessel/gui/CKeyEvent.h"
#include "tessel/gui/CMouseButtonEvent.h"
#include "tessel/gui/CMouseCrossEvent.h"
#include "tessel/gui/CMouseDragEvent.h"
#include "tessel/gui/CMouseMoveEvent.h"
#include "tessel/gui/CMouseWheelEvent.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::gui;

namespace {

class Source : public CObject {};

class Data : public CObject, public virtual IMultiFormatData {
public:
    String getContentType() override { return u""; }
    bool hasFormat(const String&) override { return false; }
    P<IConstEnum> getFormats() override { return nullptr; }
    P<IBase> getData(const String&) override { return nullptr; }
};

} // namespace

TEST(InputEventsTest, EventsCarryTheirFieldsAndHoldTheSource) {
    P<Source> source = make<Source>();
    {
        P<IMouseButtonEvent> button = make<CMouseButtonEvent>(source.get(), IMouseButtonEvent::eDoubleClicked,
                                                              IMouseButtonEvent::eMiddleButton, CPoint{3, -4});
        EXPECT_EQ(button->getSource().get(), static_cast<IBase*>(source.get()));
        EXPECT_EQ(button->getAction(), 3);
        EXPECT_EQ(button->getButton(), 2);
        EXPECT_EQ(button->getPosition(), (CPoint{3, -4}));
        P<IKeyEvent> key = make<CKeyEvent>(source.get(), IKeyEvent::eKeyReleased, 0x41);
        EXPECT_EQ(key->getAction(), 1);
        EXPECT_EQ(key->getKey(), 0x41);
        P<IMouseWheelEvent> wheel = make<CMouseWheelEvent>(source.get(), -240 / 120.0, 0, CPoint{1, 2});
        EXPECT_DOUBLE_EQ(wheel->getDelta(), -2.0);
        EXPECT_EQ(wheel->getFlags(), 0);
        EXPECT_EQ(wheel->getPosition(), (CPoint{1, 2}));
        P<IMouseDragEvent> drag = make<CMouseDragEvent>(source.get(), CPoint{1, 1}, CPoint{9, 5}, 1);
        EXPECT_EQ(drag->getStartPosition(), (CPoint{1, 1}));
        EXPECT_EQ(drag->getPosition(), (CPoint{9, 5}));
        EXPECT_EQ(drag->getButton(), 1);
        P<IMouseCrossEvent> cross = make<CMouseCrossEvent>(source.get(), IMouseCrossEvent::eLeft);
        EXPECT_EQ(cross->getCrossing(), 1);
        P<IMouseMoveEvent> move = make<CMouseMoveEvent>(nullptr, CPoint{7, 8});
        EXPECT_EQ(move->getSource().get(), nullptr);
        EXPECT_EQ(move->getPosition(), (CPoint{7, 8}));
        EXPECT_EQ(source->getReferenceCount(), 6);
    }
    EXPECT_EQ(source->getReferenceCount(), 1);
}

TEST(InputEventsTest, FileDropEventCopiesTheListAndTakesUris) {
    P<IConstArray> given = make<CConstArray>();
    P<IURI> first = make<CURI>(u"file:///home/a.txt");
    given->add(first.get());
    P<CFileDropEvent> event = make<CFileDropEvent>(nullptr, CPoint{5, 6}, given.get());
    P<IURI> second = make<CURI>(u"file:///home/b.txt");
    event->addFile(second.get());
    EXPECT_EQ(given->getCount(), 1);
    P<IConstArray> files = event->getFiles();
    ASSERT_EQ(files->getCount(), 2);
    EXPECT_EQ(files->get(0), static_cast<IBase*>(first.get()));
    EXPECT_EQ(files->get(1), static_cast<IBase*>(second.get()));
    EXPECT_EQ(event->getPosition(), (CPoint{5, 6}));
    EXPECT_EQ(make<CFileDropEvent>(nullptr, CPoint{}, nullptr)->getFiles()->getCount(), 0);
    EXPECT_THROW(event->addFile(make<Source>().get()), CCastError);
}

TEST(InputEventsTest, DragTargetEventMovesAlong) {
    P<Data> data = make<Data>();
    P<CDragDropTargetEvent> event = make<CDragDropTargetEvent>(nullptr, data.get(), CPoint{1, 2}, 0);
    EXPECT_EQ(event->getData().get(), static_cast<IMultiFormatData*>(data.get()));
    event->setPosition({4, 5});
    event->setEffect(2);
    P<IDragDropTargetEvent> seen = event;
    EXPECT_EQ(seen->getPosition(), (CPoint{4, 5}));
    EXPECT_EQ(seen->getEffect(), 2);
}
