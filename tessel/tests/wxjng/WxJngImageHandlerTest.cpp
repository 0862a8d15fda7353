#include "wxjng/COutStreamConverter.h"
#include "wxjng/CStreamConverter.h"
#include "wxjng/CwxJngImageHandler.h"

#include "tessel/CURIError.h"
#include "tessel/IURI.h"
#include "tessel/String.h"
#include "tessel/gui/services.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdlib>
#include <string>

using namespace tessel;
using wxjng::COutStreamConverter;
using wxjng::CStreamConverter;

namespace {

// wx is not initialised here; the handlers it was given are removed at the end.
class HandlerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { gui::registerServices(); }
    void TearDown() override { wxImage::CleanUpHandlers(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new HandlerEnvironment);

const wxBitmapType kJng = static_cast<wxBitmapType>(wxjng::kBitmapTypeJng);

int jngHandlerCount() {
    int count = 0;
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext())
        if (static_cast<wxImageHandler*>(node->GetData())->GetMimeType() == "image/x-jng")
            ++count;
    return count;
}

std::string toText(const String& s) {
    std::string out;
    for (int32_t i = 0; i < s->getLength(); ++i)
        out.push_back(char(s->charAt(i)));
    return out;
}

// 8 by 6: left half red, right half green-blue; alpha falls from the top.
wxImage sample(bool withAlpha) {
    wxImage image(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            image.SetRGB(x, y, x < 4 ? 255 : 0, x < 4 ? 0 : 160, x < 4 ? 0 : 200);
    if (withAlpha) {
        image.SetAlpha();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                image.SetAlpha(x, y, static_cast<unsigned char>(255 - 40 * y));
    }
    return image;
}

std::string saved(wxImage& image) {
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, kJng));
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

wxImage loaded(const std::string& bytes) {
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    EXPECT_TRUE(image.LoadFile(in, kJng));
    return image;
}

TEST(WxJngImageHandlerTest, RegisteringTwiceLeavesOneHandler) {
    wxjng::registerJngImageHandler();
    wxjng::registerJngImageHandler();
    EXPECT_EQ(jngHandlerCount(), 1);
    wxImageHandler* handler = wxImage::FindHandler(kJng);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetName(), "jng ImageHandler");
    EXPECT_EQ(handler->GetMimeType(), "image/x-jng");
}

TEST(WxJngImageHandlerTest, RoundTripKeepsSizeColourAndAlpha) {
    wxjng::registerJngImageHandler();
    wxImage image = sample(true);
    const std::string bytes = saved(image);
    ASSERT_EQ(bytes.substr(1, 3), "JNG");
    {
        wxMemoryInputStream probe(bytes.data(), bytes.size());
        EXPECT_TRUE(wxImage::FindHandler(kJng)->CanRead(probe));
    }
    wxImage back = loaded(bytes);
    ASSERT_TRUE(back.IsOk());
    EXPECT_EQ(back.GetWidth(), 8);
    EXPECT_EQ(back.GetHeight(), 6);
    ASSERT_TRUE(back.HasAlpha());
    for (auto [x, y] : {std::pair{1, 1}, std::pair{6, 4}}) {
        EXPECT_NEAR(back.GetRed(x, y), image.GetRed(x, y), 12);
        EXPECT_NEAR(back.GetGreen(x, y), image.GetGreen(x, y), 12);
        EXPECT_NEAR(back.GetBlue(x, y), image.GetBlue(x, y), 12);
        EXPECT_NEAR(back.GetAlpha(x, y), image.GetAlpha(x, y), 3);
    }
}

TEST(WxJngImageHandlerTest, AlphaComesFromTheMaskOrIsFull) {
    wxjng::registerJngImageHandler();
    wxImage plain = sample(false);
    wxImage back = loaded(saved(plain));
    for (auto [x, y] : {std::pair{0, 0}, std::pair{7, 5}})
        EXPECT_EQ(back.GetAlpha(x, y), 255);

    wxImage masked = sample(false);
    masked.SetMaskColour(255, 0, 0);
    wxImage cut = loaded(saved(masked));
    EXPECT_LT(cut.GetAlpha(1, 2), 4);
    EXPECT_GT(cut.GetAlpha(6, 2), 251);
}

TEST(WxJngImageHandlerTest, ShortOrForeignInputFailsTheLoad) {
    wxjng::registerJngImageHandler();
    wxImage image = sample(true);
    const std::string bytes = saved(image);
    // Cut inside the header: nothing can be shown.
    for (const std::string& input : {bytes.substr(0, 20), std::string("GIF89a"), std::string()}) {
        wxMemoryInputStream in(input.data(), input.size());
        wxImage target;
        wxLogNull quiet;
        EXPECT_FALSE(target.LoadFile(in, kJng));
        EXPECT_FALSE(target.IsOk());
    }
    // Cut in the image data: decoding ends early and what was decoded is shown.
    const std::string half = bytes.substr(0, bytes.size() / 2);
    wxMemoryInputStream in(half.data(), half.size());
    wxImage partial;
    if (partial.LoadFile(in, kJng)) {
        EXPECT_EQ(partial.GetWidth(), 8);
    }
}

// A stream that takes only the first few bytes written to it.
class ShortOutputStream : public wxOutputStream {
protected:
    size_t OnSysWrite(const void*, size_t size) override {
        if (m_taken >= 20) {
            m_lasterror = wxSTREAM_WRITE_ERROR;
            return 0;
        }
        m_taken += size;
        return size;
    }

private:
    size_t m_taken = 0;
};

TEST(WxJngImageHandlerTest, FailingOutputMakesSaveFileFalse) {
    wxjng::registerJngImageHandler();
    wxImage image = sample(true);
    ShortOutputStream out;
    wxLogNull quiet;
    EXPECT_FALSE(image.SaveFile(out, kJng));
}

TEST(WxJngImageHandlerTest, InputConverterHonoursShortReads) {
    const std::string bytes = "0123456789";
    wxMemoryInputStream in(bytes.data(), bytes.size());
    P<CStreamConverter> converter = make<CStreamConverter>(in);
    EXPECT_EQ(toText(converter->getURI()->toString()), "file:///c:/dummy/dummy.jng");
    EXPECT_EQ(converter->getSize(), 10);
    char buffer[16] = {};
    EXPECT_EQ(converter->read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_EQ(converter->skip(4), 4);
    EXPECT_EQ(converter->getPosition(), 7);
    EXPECT_EQ(converter->read(buffer, 16), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    wxMemoryInputStream again(bytes.data(), bytes.size());
    P<CStreamConverter> second = make<CStreamConverter>(again);
    EXPECT_THROW(second->readExactly(buffer, 11), CEndOfStreamError);
    wxMemoryInputStream third(bytes.data(), bytes.size());
    EXPECT_THROW(make<CStreamConverter>(third)->skipExactly(20), CEndOfStreamError);
}

TEST(WxJngImageHandlerTest, OutputConverterReportsFailedWrites) {
    wxMemoryOutputStream memory;
    P<COutStreamConverter> converter = make<COutStreamConverter>(memory);
    converter->write("abc", 3);
    EXPECT_EQ(converter->getPosition(), 3);
    EXPECT_FALSE(converter->isClosed());
    ShortOutputStream shortStream;
    P<COutStreamConverter> failing = make<COutStreamConverter>(shortStream);
    const std::string block(64, 'x');
    EXPECT_THROW(for (int i = 0; i < 4; ++i) failing->write(block.data(), 64), CStreamError);
}

} // namespace
