#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/win32/CIcon.h"
#include "tessel/win32/CWin32IconHandleURI.h"
#include "tessel/win32/iconLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::win32;

namespace {

SIconImage imageOf(int32_t width, int32_t height, uint8_t value = 0x40) {
    SIconImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(size_t(width) * size_t(height) * 4, value);
    return image;
}

P<IURI> uri(const char16_t* text) {
    return make<CURI>(String(text));
}

std::string parseErrorOf(const char16_t* text, bool menu) {
    try {
        if (menu)
            loadMenu(*uri(text));
        else
            loadIcon(*uri(text), 16, 16, 0);
    } catch (const CParseError& e) {
        return textOf(e.getMessage());
    }
    return "(no error)";
}

// The fake decoder's record of its last call.
struct SDecoderCall {
    std::string path;
    int32_t width = -1;
    int32_t height = -1;
};
SDecoderCall s_lastCall;

bool fakeDecoder(const std::string& path, int32_t width, int32_t height, SIconImage& image) {
    s_lastCall = {path, width, height};
    if (path.find("broken") != std::string::npos)
        return false;
    if (path.find("empty") != std::string::npos)
        return true;
    image = imageOf(width ? width : 5, height ? height : 3, 0x11);
    return true;
}

class IconLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { setIconFileDecoder(&fakeDecoder); }
    void TearDown() override { setIconFileDecoder(nullptr); }
};

} // namespace

TEST(IconTableTest, HandlesKeyTheirPixelsUntilDestroyed) {
    const HICON first = createIcon(imageOf(2, 3));
    const HICON second = createIcon(imageOf(1, 1));
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    std::shared_ptr<const SIconImage> image = getIconImage(first);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->rgba.size(), 24u);
    EXPECT_TRUE(destroyIcon(first));
    EXPECT_FALSE(destroyIcon(first));
    EXPECT_EQ(getIconImage(first), nullptr);
    // A reader that holds the pixels keeps them past the destruction.
    EXPECT_EQ(image->width, 2);
    EXPECT_TRUE(destroyIcon(second));
    EXPECT_FALSE(destroyIcon(0));

    SIconImage wrong = imageOf(2, 2);
    wrong.rgba.pop_back();
    EXPECT_THROW(createIcon(wrong), CInvalidArgError);
}

TEST(IconTableTest, OwningIconsDestroyTheirHandle) {
    const HICON owned = createIcon(imageOf(32, 16));
    const HICON lent = createIcon(imageOf(16, 16));
    {
        P<CIcon> icon = make<CIcon>(owned, true);
        int32_t width = 0, height = 0;
        icon->getSize(width, height);
        EXPECT_EQ(width, 32);
        EXPECT_EQ(height, 16);
        EXPECT_TRUE(icon->isOwned());
        EXPECT_EQ(icon->getHandle(), owned);
        P<CIcon> borrowed = make<CIcon>(lent, false);
        EXPECT_FALSE(borrowed->isOwned());
    }
    EXPECT_EQ(getIconImage(owned), nullptr);
    EXPECT_NE(getIconImage(lent), nullptr);
    {
        P<CIcon> handedOn = make<CIcon>(lent, true);
        handedOn->setOwned(false);
    }
    EXPECT_NE(getIconImage(lent), nullptr);
    EXPECT_TRUE(destroyIcon(lent));

    int32_t width = -1, height = -1;
    make<CIcon>(lent, false)->getSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST(IconHandleURITest, LoadingHandsTheIconOver) {
    const HICON icon = createIcon(imageOf(4, 4));
    P<IURI> handleUri = makeIconHandleURI(icon);
    EXPECT_EQ(textOf(handleUri->toString()), "winHandle:/" + std::to_string(icon));
    EXPECT_EQ(textOf(handleUri->getPath()), "/" + std::to_string(icon));
    EXPECT_FALSE(handleUri->hasHost());

    EXPECT_EQ(loadIcon(*handleUri, 16, 16, LR_SHARED), icon);
    EXPECT_EQ(loadIcon(*handleUri, 32, 32, 0), icon);
    handleUri = nullptr;
    // The loader owns it now, so the URI left it alone.
    EXPECT_NE(getIconImage(icon), nullptr);
    EXPECT_TRUE(destroyIcon(icon));

    // Not loaded, the URI destroys its icon when it goes; a copy of its text owns nothing.
    const HICON kept = createIcon(imageOf(4, 4));
    P<IURI> owner = makeIconHandleURI(kept);
    P<IURI> copy = owner->clone();
    EXPECT_EQ(dynamic_cast<CWin32IconHandleURI*>(copy.get()), nullptr);
    EXPECT_EQ(loadIcon(*copy, 16, 16, 0), kept);
    EXPECT_NE(getIconImage(kept), nullptr);
    owner = nullptr;
    EXPECT_EQ(getIconImage(kept), nullptr);

    // A text URI of the scheme names the handle without owning anything.
    EXPECT_EQ(loadIcon(*uri(u"winHandle:/12"), 16, 16, 0), 12);
    EXPECT_EQ(loadIcon(*uri(u"WINHANDLE:/34"), 16, 16, 0), 34);
    EXPECT_EQ(loadMenu(*uri(u"winHandle:/56")), 56);
}

TEST(IconHandleURITest, NumbersMustBeDecimal) {
    for (const char16_t* text : {u"winHandle:/abc", u"winHandle:/", u"winHandle:/0x10", u"winHandle:/12a"}) {
        EXPECT_EQ(parseErrorOf(text, false), "Error parsing integer.") << textOf(text);
        EXPECT_EQ(parseErrorOf(text, true), "Error parsing integer.") << textOf(text);
    }
    EXPECT_EQ(parseErrorOf(u"winModRes://abc/*101", false), "Error parsing integer.");
    EXPECT_EQ(parseErrorOf(u"winModRes://abc/*101", true), "Error parsing integer.");
}

TEST(IconHandleURITest, ModuleResourcesAreNotSupported) {
    EXPECT_EQ(loadIcon(*uri(u"winModRes:///"), 16, 16, 0), 0);
    EXPECT_EQ(loadMenu(*uri(u"winModRes://1234/")), 0);
    for (const char16_t* text : {u"winModRes:///*101", u"winModRes://1234/ICON", u"WinModRes:/APP"}) {
        EXPECT_THROW(loadIcon(*uri(text), 16, 16, 0), CURITypeNotSupportedError) << textOf(text);
        EXPECT_THROW(loadMenu(*uri(text)), CURITypeNotSupportedError) << textOf(text);
    }
    EXPECT_EQ(loadMenu(*uri(u"file:///tmp/menu.xml")), 0);
}

TEST_F(IconLoaderTest, FilesGoThroughTheDecoderAtTheAskedSize) {
    const HICON icon = loadIcon(*streamtest::fileURI("/icons/app icon.png"), 24, 20, LR_LOADFROMFILE);
    EXPECT_EQ(s_lastCall.path, "/icons/app icon.png");
    EXPECT_EQ(s_lastCall.width, 24);
    EXPECT_EQ(s_lastCall.height, 20);
    ASSERT_NE(icon, 0);
    P<CIcon> owner = make<CIcon>(icon, true);
    int32_t width = 0, height = 0;
    owner->getSize(width, height);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 20);

    P<CIcon> large = make<CIcon>(loadLargeIcon(*uri(u"file:///a.png"), 0), true);
    EXPECT_EQ(s_lastCall.width, SM_CXICON);
    EXPECT_EQ(s_lastCall.height, SM_CYICON);
    P<CIcon> small = make<CIcon>(loadSmallIcon(*uri(u"/a.png"), 0), true);
    EXPECT_EQ(s_lastCall.path, "/a.png");
    EXPECT_EQ(s_lastCall.width, SM_CXSMICON);

    EXPECT_EQ(loadIcon(*uri(u"file:///broken.png"), 16, 16, 0), 0);
    EXPECT_EQ(loadIcon(*uri(u"file:///empty.png"), 16, 16, 0), 0);
    EXPECT_EQ(loadIcon(*uri(u"file:///a.png"), 100000, 16, 0), 0);

    s_lastCall = {};
    EXPECT_EQ(loadIcon(*uri(u"http://example.org/a.png"), 16, 16, 0), 0);
    EXPECT_EQ(loadIcon(*uri(u"winsysicon:3"), 16, 16, 0), 0);
    EXPECT_EQ(s_lastCall.path, "");
}

TEST(IconLoaderWithoutDecoderTest, FilesNeedTheGuiArea) {
    setIconFileDecoder(nullptr);
    EXPECT_THROW(loadIcon(*uri(u"file:///a.png"), 16, 16, 0), CMethodNotImplementedError);
    // What is not a file still answers.
    EXPECT_EQ(loadIcon(*uri(u"winHandle:/9"), 16, 16, 0), 9);
    EXPECT_EQ(loadIcon(*uri(u"http://example.org/a.png"), 16, 16, 0), 0);
}
