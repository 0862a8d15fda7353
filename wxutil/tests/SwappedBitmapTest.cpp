#include "wxutil/CSwappedBitmap.h"

#include "tessel/CDataOutStream.h"
#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/IString.h"
#include "tessel/createMemoryIOStream.h"
#include "wxutil/wxStrings.h"

#include <gtest/gtest.h>
#include <wx/image.h>

using namespace wxutil;

TEST(SwappedBitmap, SwapsOutAndBackPixelEqual) {
    wxImage image(5, 3);
    image.InitAlpha();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            image.SetRGB(x, y, uint8_t(x * 50), uint8_t(y * 80), uint8_t(x + y));
            image.SetAlpha(x, y, uint8_t(40 * x + y));
        }
    tessel::P<CSwappedBitmap> swapped = tessel::make<CSwappedBitmap>(new wxBitmap(image, 32));
    tessel::P<tessel::CMemoryIOStream> store = tessel::createMemoryIOStream(__FILE__, __LINE__);
    swapped->swapOut(store.get());
    EXPECT_EQ(swapped->getBitmap(), nullptr);
    EXPECT_GT(store->getSize(), 8);
    store->seek(0);
    swapped->swapIn(store.get());
    ASSERT_NE(swapped->getBitmap(), nullptr);
    const wxImage back = swapped->getBitmap()->ConvertToImage();
    ASSERT_EQ(back.GetSize(), image.GetSize());
    ASSERT_TRUE(back.HasAlpha());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(back.GetRed(x, y), image.GetRed(x, y));
            EXPECT_EQ(back.GetGreen(x, y), image.GetGreen(x, y));
            EXPECT_EQ(back.GetBlue(x, y), image.GetBlue(x, y));
            EXPECT_EQ(back.GetAlpha(x, y), image.GetAlpha(x, y));
        }
}

TEST(SwappedBitmap, UnknownFormatAndDamagedDataAreRefused) {
    tessel::P<CSwappedBitmap> swapped = tessel::make<CSwappedBitmap>(new wxBitmap(4, 4));
    tessel::P<tessel::CMemoryIOStream> store = tessel::createMemoryIOStream(__FILE__, __LINE__);
    tessel::make<tessel::CDataOutStream>(store.get())->writeString(tessel::String(u"bmp"));
    store->seek(0);
    try {
        swapped->swapIn(store.get());
        FAIL() << "no error";
    } catch (const tessel::CError& error) {
        EXPECT_EQ(toUtf8(toWx(error.getMessage())), "could not restore instance. Unknown bitmap format");
    }
    // The tag alone: the picture is missing, which gives an invalid bitmap.
    tessel::P<tessel::CMemoryIOStream> truncated = tessel::createMemoryIOStream(__FILE__, __LINE__);
    tessel::make<tessel::CDataOutStream>(truncated.get())->writeString(tessel::String(u"png"));
    truncated->write("\x89PNG", 4);
    truncated->seek(0);
    swapped->swapIn(truncated.get());
    ASSERT_NE(swapped->getBitmap(), nullptr);
    EXPECT_FALSE(swapped->getBitmap()->IsOk());
    // Nothing readable at all.
    tessel::P<tessel::CMemoryIOStream> empty = tessel::createMemoryIOStream(__FILE__, __LINE__);
    EXPECT_THROW(swapped->swapIn(empty.get()), tessel::CException);
}
