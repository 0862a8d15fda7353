#include "FakeWindowSystem.h"

#include "tessel/CException.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/IArray.h"
#include "tessel/gui/CAnimationManager.h"
#include "tessel/gui/CBitmapImageSaver.h"
#include "tessel/gui/CImageAnimationLoader.h"
#include "tessel/gui/CImageManager.h"
#include "tessel/gui/CImageScanConverterManager.h"
#include "tessel/gui/CRGBAImageScanConverterFactory.h"
#include "tessel/gui/CWindowSystemRegistry.h"
#include "tessel/gui/IFontFactory.h"
#include "tessel/gui/services.h"
#include "tessel/services.h"
#include "tessel/gui/win32/CFontFactory.h"
#include "tessel/gui/win32/CWindowSystem.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tessel;

namespace {

int32_t count(IBase* object) {
    return dynamic_cast<CReferencable*>(object)->getReferenceCount();
}

void clearFactory() {
    CGlobalObjFactory::getInstance()->clear();
}

// Runs a check from its destructor, which the object's holder triggers.
class DestructionProbe : public FakeWindowSystem, public virtual gui::IAnimationLoader {
public:
    explicit DestructionProbe(std::function<void()> check) : m_check(std::move(check)) {}
    ~DestructionProbe() override { m_check(); }

    P<gui::IAnimation> tryLoad(IInStream*, IValueList*, bool) override { return nullptr; }
    P<gui::IAnimation> tryLoad(const IURI&, IValueList*, bool) override { return nullptr; }
    P<gui::IAnimation> load(IInStream*, IValueList*, bool) override { return nullptr; }
    P<gui::IAnimation> load(const IURI&, IValueList*, bool) override { return nullptr; }
    P<IConstEnum> getExtensions() override { return nullptr; }

private:
    std::function<void()> m_check;
};

TEST(GuiServicesTest, AccessorsFailBeforeRegistration) {
    TAreaService<gui::IImageManager>::setCreator(nullptr);
    TAreaService<gui::IWindowSystem>::setCreator(nullptr);
    clearFactory();
    EXPECT_THROW(getImageManager(), CMethodNotImplementedError);
    EXPECT_THROW(getWindowSystem(), CMethodNotImplementedError);
    gui::registerServices();
    EXPECT_NE(getImageManager().get(), nullptr);
}

TEST(GuiServicesTest, ImageManagersGetTheirDefaultMembers) {
    gui::registerServices();
    clearFactory();
    auto* images = dynamic_cast<gui::CImageManager*>(getImageManager().get());
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->getSavers()->getSize(), 1);
    IBase* saver = images->getSavers()->get(0);
    EXPECT_NE(dynamic_cast<gui::CBitmapImageSaver*>(saver), nullptr);
    // The creator let go of its own reference: the manager holds the only one.
    EXPECT_EQ(count(saver), 1);

    auto* scans = dynamic_cast<gui::CImageScanConverterManager*>(getImageScanConverterManager().get());
    ASSERT_NE(scans, nullptr);
    ASSERT_EQ(scans->getFactories()->getSize(), 1);
    EXPECT_NE(dynamic_cast<gui::CRGBAImageScanConverterFactory*>(scans->getFactories()->get(0)), nullptr);
    EXPECT_EQ(count(scans->getFactories()->get(0)), 1);

    EXPECT_NE(dynamic_cast<gui::win32::CFontFactory*>(getFontFactory().get()), nullptr);
}

TEST(GuiServicesTest, AnimationManagerComesWithTheImageManagerAndGoesFirst) {
    gui::registerServices();
    clearFactory();
    auto* animations = dynamic_cast<gui::CAnimationManager*>(getAnimationManager().get());
    ASSERT_NE(animations, nullptr);
    ASSERT_EQ(animations->getLoaders()->getSize(), 1);
    auto* loader = dynamic_cast<gui::CImageAnimationLoader*>(animations->getLoaders()->get(0));
    ASSERT_NE(loader, nullptr);
    // Made by the animation manager's creator, and the loader holds it.
    P<gui::IImageManager> images = getImageManager();
    EXPECT_EQ(loader->getImageLoader(), static_cast<gui::IImageLoader*>(images.get()));
    EXPECT_EQ(count(images), 3); // holder, loader, this test

    // While the animation manager is destroyed the image manager is still held.
    gui::IImageManager* seenDuringClear = nullptr;
    animations->addLoader(make<DestructionProbe>([&] { seenDuringClear = getImageManager().get(); }).get());
    clearFactory();
    EXPECT_EQ(seenDuringClear, images.get());
    EXPECT_EQ(count(images), 1);
    clearFactory();
}

TEST(GuiServicesTest, WindowSystemStandsInTheRegistryThatOutlivesIt) {
    gui::registerServices();
    clearFactory();
    P<gui::IWindowSystem> windows = getWindowSystem();
    ASSERT_NE(dynamic_cast<gui::win32::CWindowSystem*>(windows.get()), nullptr);
    P<gui::CWindowSystemRegistry> registry = getWindowSystemRegistry();
    EXPECT_EQ(registry->find(u"default"), windows.get());
    EXPECT_EQ(registry->find(u"other"), nullptr);
    EXPECT_EQ(count(windows), 3); // holder, registry, this test
    EXPECT_EQ(getWindowSystem().get(), windows.get());

    // When the registry goes, the window system's own holder is already gone.
    bool holderGoneFirst = false;
    registry->put(u"probe", make<DestructionProbe>([&] {
                                 holderGoneFirst = getWindowSystem().get() != windows.get();
                             }).get());
    registry = nullptr;
    clearFactory();
    EXPECT_TRUE(holderGoneFirst);
    clearFactory();
    EXPECT_EQ(count(windows), 1);
}

TEST(GuiServicesTest, RegistryReplacesByName) {
    P<gui::CWindowSystemRegistry> registry = createWindowSystemRegistry();
    P<gui::IWindowSystem> first = make<gui::win32::CWindowSystem>();
    P<gui::IWindowSystem> second = make<gui::win32::CWindowSystem>();
    registry->put(u"default", first.get());
    registry->put("default", second.get());
    EXPECT_EQ(registry->find(u"default"), second.get());
    EXPECT_EQ(count(first), 1);
    EXPECT_EQ(count(second), 2);
}

} // namespace
