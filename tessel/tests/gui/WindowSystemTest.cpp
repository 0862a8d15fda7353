#include "tessel/CException.h"
#include "tessel/CValueList.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/IDragDropOperation.h"
#include "tessel/gui/win32/CDIBDraw.h"
#include "tessel/gui/win32/CDataObjectToMultiFormatData.h"
#include "tessel/gui/win32/CDragDropOperation.h"
#include "tessel/gui/win32/CWindowSystem.h"
#include "tessel/win32/CWindowTimer.h"

#include <gtest/gtest.h>

#include <wx/cursor.h>

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::win32;
using tessel::win32::CDataObjectToMultiFormatData;

namespace {

class Worker : public CObject, public virtual IWorker {
public:
    explicit Worker(int32_t interval) : interval(interval) {}
    void work() override { ++runs; }
    int32_t getInterval() override { return interval; }
    void attachManager(IWorkerManager*) override {}
    void detachManager(IWorkerManager*) override {}
    int32_t interval;
    int runs = 0;
};

// The pixel at a point of a surface's picture, 0xAARRGGBB.
uint32_t pixelAt(CDIBDraw* draw, int32_t x, int32_t y) {
    P<IRGBAImage> image = draw->getImage();
    const uint8_t* row = image->getFirstRow() + image->getStride() * y;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

class WindowSystemTest : public ::testing::Test {
protected:
    P<CWindowSystem> system = make<CWindowSystem>();
};

} // namespace

TEST(WindowTimerIntervalTest, IdleShortAndOrdinary) {
    EXPECT_EQ(windowTimerInterval(0), 100);
    EXPECT_EQ(windowTimerInterval(5), 20);
    EXPECT_EQ(windowTimerInterval(20), 20);
    EXPECT_EQ(windowTimerInterval(50), 50);
}

TEST_F(WindowSystemTest, TheTimerFollowsTheWorkers) {
    EXPECT_EQ(system->getTimerInterval(), 100);
    P<Worker> fast = make<Worker>(5);
    system->addWorker(fast.get());
    EXPECT_EQ(system->getTimerInterval(), 20);
    system->removeWorker(fast.get());
    P<Worker> slow = make<Worker>(50);
    system->addFrailWorker(slow.get());
    EXPECT_EQ(system->getTimerInterval(), 50);
    system->work();
    EXPECT_EQ(slow->runs, 1);
    system->removeWorker(slow.get());
    EXPECT_EQ(system->getTimerInterval(), 100);
    system->setWorkerTimerEnabled(false);
    EXPECT_EQ(system->getTimerInterval(), 0);
    system->setWorkerTimerEnabled(true);
    EXPECT_EQ(system->getTimerInterval(), 100);
}

TEST_F(WindowSystemTest, StandardCursorsRepeatTheSizeKindsAndStay) {
    auto kindOf = [&](int32_t index) {
        return dynamic_cast<CMouseCursor*>(system->getStandardCursor(index).get())->getStockKind();
    };
    EXPECT_EQ(kindOf(0), wxCURSOR_ARROW);
    EXPECT_EQ(kindOf(8), kindOf(3));
    EXPECT_EQ(kindOf(3), wxCURSOR_SIZING);
    EXPECT_EQ(kindOf(9), kindOf(4));
    EXPECT_EQ(kindOf(10), kindOf(5));
    EXPECT_EQ(kindOf(11), wxCURSOR_HAND);
    EXPECT_NE(system->getStandardCursor(8).get(), system->getStandardCursor(3).get());
    IMouseCursor* first = system->getStandardCursor(1).get();
    {
        P<IMouseCursor> held = system->getStandardCursor(1);
    }
    EXPECT_EQ(system->getStandardCursor(1).get(), first);
    EXPECT_FALSE(dynamic_cast<CMouseCursor*>(first)->isOwned());
    EXPECT_THROW(system->getStandardCursor(12), CInvalidArgError);
    EXPECT_THROW(system->getStandardCursor(-1), CInvalidArgError);
}

TEST_F(WindowSystemTest, OneBrushPerColourWhileHeld) {
    P<IWin32Brush> first = system->getBrush(0x336699);
    P<IWin32Brush> second = system->getBrush(0x336699);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_NE(system->getBrush(0x000000).get(), first.get());
    EXPECT_EQ(first->getColor(), 0x336699u);
    // Without a display there is no wx brush behind it.
    EXPECT_EQ(first->getHBRUSH(), nullptr);
    EXPECT_EQ(system->getBrushCount(), 1);
    IWin32Brush* old = first.get();
    first = nullptr;
    EXPECT_EQ(system->getBrush(0x336699).get(), old);
    EXPECT_EQ(system->getBrushCount(), 1);
    second = nullptr;
    // The list forgot the brush when its last holder let it go; the next request makes one.
    EXPECT_EQ(system->getBrushCount(), 0);
    P<IWin32Brush> third = system->getBrush(0x336699);
    EXPECT_EQ(system->getBrushCount(), 1);
    EXPECT_EQ(third->getColor(), 0x336699u);
}

TEST_F(WindowSystemTest, BuffersAreReusedWhenLargeEnoughAndThreeKept) {
    P<CDIBDraw> target = make<CDIBDraw>(600, 400);
    auto lend = [&](const CRect& clip) {
        target->pushClip(clip);
        P<CDoubleBuffer> buffer = system->getDoubleBuffer(nullptr, target.get());
        target->popClip();
        return buffer;
    };
    P<CDoubleBuffer> first = lend({10, 20, 300, 200});
    EXPECT_EQ(first->getCapacity(), (CSize{300, 200}));
    EXPECT_EQ(first->getArea(), (CRect{10, 20, 300, 200}));
    system->returnDoubleBuffer(first.get());
    P<CDoubleBuffer> smaller = lend({0, 0, 100, 50});
    EXPECT_EQ(smaller.get(), first.get());
    EXPECT_EQ(smaller->getArea(), (CRect{0, 0, 100, 50}));
    EXPECT_EQ(smaller->getClip(), (CRect{0, 0, 100, 50}));
    system->returnDoubleBuffer(smaller.get());
    P<CDoubleBuffer> wider = lend({0, 0, 400, 200});
    EXPECT_NE(wider.get(), first.get());
    EXPECT_EQ(wider->getCapacity(), (CSize{400, 200}));
    EXPECT_EQ(system->getPooledBufferCount(), 1);

    std::vector<P<CDoubleBuffer>> four;
    for (int32_t i = 0; i < 4; ++i)
        four.push_back(make<CDoubleBuffer>(CSize{10 + i, 10}));
    P<CDoubleBuffer> taken = lend({0, 0, 300, 200});
    EXPECT_EQ(taken.get(), first.get());
    for (const P<CDoubleBuffer>& buffer : four)
        system->returnDoubleBuffer(buffer.get());
    ASSERT_EQ(system->getPooledBufferCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(system->getPooledBuffer(i), four[size_t(i) + 1].get());
}

TEST_F(WindowSystemTest, BufferedPaintingLandsAtTheTargetsPlace) {
    P<CDIBDraw> target = make<CDIBDraw>(40, 30);
    target->setColor(0x0000FF);
    target->pushClip({10, 5, 20, 10});
    P<CDoubleBuffer> buffer = system->getDoubleBuffer(nullptr, target.get());
    EXPECT_EQ(buffer->getColor(), 0x0000FFu);
    buffer->fillRect({0, 0, 40, 30});
    buffer->flushTo(target.get());
    system->returnDoubleBuffer(buffer.get());
    target->popClip();
    EXPECT_EQ(pixelAt(target.get(), 10, 5), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(target.get(), 29, 14), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(target.get(), 9, 5), 0xFF000000u);
    EXPECT_EQ(pixelAt(target.get(), 30, 14), 0xFF000000u);
    EXPECT_EQ(pixelAt(target.get(), 10, 15), 0xFF000000u);
    // Back in the pool it starts over: no clip of its own, no origin, black.
    EXPECT_EQ(buffer->getArea(), (CRect{}));
    EXPECT_EQ(pixelAt(buffer.get(), 0, 0), 0xFF000000u);
}

TEST_F(WindowSystemTest, AnEmptyClipGivesAnEmptyBufferClip) {
    P<CDIBDraw> target = make<CDIBDraw>(40, 30);
    target->pushClip({50, 50, 10, 10});
    ASSERT_EQ(target->getClip().width, 0);
    P<CDoubleBuffer> buffer = system->getDoubleBuffer(nullptr, target.get());
    EXPECT_EQ(buffer->getCapacity(), (CSize{1, 1}));
    const CRect clip = buffer->getClip();
    EXPECT_TRUE(clip.width <= 0 || clip.height <= 0);
    buffer->setColor(0xFFFFFF);
    buffer->fillRect({0, 0, 40, 30});
    target->popClip();
    buffer->flushTo(target.get());
    EXPECT_EQ(pixelAt(target.get(), 0, 0), 0xFF000000u);
}

TEST_F(WindowSystemTest, ThemesAreAbsentAndMenusAreLookedUp) {
    EXPECT_EQ(system->openThemeData(nullptr, u"BUTTON"), nullptr);
    CRect rect;
    EXPECT_EQ(system->drawThemeBackground(nullptr, nullptr, 1, 1, {}, nullptr), kResultFail);
    EXPECT_EQ(system->getThemeBackgroundContentRect(nullptr, nullptr, 1, 1, {}, rect), kResultFail);
    EXPECT_EQ(system->getThemeBackgroundExtent(nullptr, nullptr, 1, 1, {}, rect), kResultFail);
    EXPECT_EQ(system->drawThemeText(nullptr, nullptr, 1, 1, u"x", 1, 0, 0, {}), kResultFail);
    EXPECT_EQ(system->closeThemeData(nullptr), kResultFail);
    EXPECT_FALSE(system->isThemeBackgroundPartiallyTransparent(nullptr, 1, 1));

    P<CObject> menu = make<CObject>();
    auto* handle = reinterpret_cast<HMENU>(0x1234);
    EXPECT_EQ(system->getMenuByHandle(handle).get(), nullptr);
    EXPECT_FALSE(system->unregisterMenu(menu.get()));
    system->registerMenu(menu.get(), handle);
    EXPECT_EQ(system->getMenuByHandle(handle).get(), static_cast<IBase*>(menu.get()));
    EXPECT_TRUE(system->unregisterMenu(menu.get()));
    EXPECT_EQ(system->getMenuByHandle(handle).get(), nullptr);
}

TEST_F(WindowSystemTest, ImageSurfacesStartTransparentAndDragsTakeTheirOptions) {
    P<IDraw> draw = system->createImageDraw({3, 2});
    auto* image = dynamic_cast<CDIBDraw*>(draw.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(pixelAt(image, 2, 1), 0u);
    EXPECT_FALSE(image->getImage()->isOpaque());

    P<CDataObjectToMultiFormatData> data = make<CDataObjectToMultiFormatData>();
    P<IDragDropOperation> plain = system->createDragDropOperation(data.get(), nullptr);
    EXPECT_EQ(plain->getAllowedEffects(), 7);
    EXPECT_EQ(dynamic_cast<CDragDropOperation*>(plain.get())->getDragButton(), 0);
    P<CValueList> options = make<CValueList>(false);
    options->setInt(u"dragButton", 1);
    options->setInt(u"allowedEffects", 1);
    P<IDragDropOperation> right = system->createDragDropOperation(data.get(), options.get());
    EXPECT_EQ(right->getAllowedEffects(), 1);
    EXPECT_EQ(dynamic_cast<CDragDropOperation*>(right.get())->getDragButton(), 1);
    EXPECT_THROW(system->createDragDropOperation(make<CObject>().get(), nullptr), CCastError);
    EXPECT_FALSE(plain->isStarted());
}

TEST_F(WindowSystemTest, TheDefaultFontIsTheGuiFont) {
    P<IFont> font = system->getDefaultFont();
    ASSERT_TRUE(font);
    EXPECT_GT(font->getSize(), 0);
    EXPECT_EQ(system->getDefaultFont().get(), font.get());
}
