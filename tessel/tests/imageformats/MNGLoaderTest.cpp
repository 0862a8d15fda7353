#include "FormatTestSupport.h"

#include "../gui/RecordingDraw.h"

#include "tessel/CURIError.h"
#include "tessel/gui/CAnimationManager.h"
#include "tessel/gui/CImageManager.h"
#include "tessel/gui/format/mng/CMNGAnimationState.h"
#include "tessel/gui/format/mng/CMNGError.h"
#include "tessel/gui/format/mng/CMNGLoader.h"

#include <chrono>
#include <sys/resource.h>

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::format::mng;

namespace {

class MNGLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { registerServices(); }

    P<CMNGLoader> loader = make<CMNGLoader>();
    IImageLoader* images() { return loader->asImageLoader(); }
    IAnimationLoader* animations() { return loader->asAnimationLoader(); }
};

std::vector<std::u16string> extensionsOf(IConstEnum* items) {
    std::vector<std::u16string> out;
    while (items->hasMoreElements())
        out.push_back(text(String(dynamic_cast<IString*>(items->next().get()))));
    return out;
}

TEST_F(MNGLoaderTest, UnrecognisedDataLoadNothing) {
    for (const std::string& bytes :
         {std::string(), std::string("GIF89a not a png at all"), readFixture("still.png").substr(0, 8)}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(images()->tryLoad(bytesStream(bytes, "file:///x/a.png").get(), nullptr, false).get(), nullptr);
        EXPECT_EQ(animations()->tryLoad(bytesStream(bytes).get(), nullptr, false).get(), nullptr);
        EXPECT_THROW(images()->load(bytesStream(bytes, "file:///x/a.png").get(), nullptr, false),
                     CFileFormatNotSupportedError);
        EXPECT_THROW(animations()->load(bytesStream(bytes).get(), nullptr, false), CFileFormatNotSupportedError);
    }
}

TEST_F(MNGLoaderTest, ExtensionsOfBothSides) {
    EXPECT_EQ(extensionsOf(images()->getExtensions().get()), (std::vector<std::u16string>{u".png", u".jng"}));
    EXPECT_EQ(extensionsOf(animations()->getExtensions().get()),
              (std::vector<std::u16string>{u".mng", u".png", u".jng"}));
}

TEST_F(MNGLoaderTest, StillPngDecodesItsPixels) {
    P<IImage> image = images()->load(fixtureStream("still.png").get(), nullptr, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize().width, 3);
    EXPECT_EQ(image->getSize().height, 2);
    EXPECT_EQ(pixelAt(image.get(), 0, 0), (std::vector<int>{10, 20, 30, 255}));
    EXPECT_EQ(pixelAt(image.get(), 2, 1), (std::vector<int>{10, 20, 30, 255}));
    const std::vector<int> half = pixelAt(image.get(), 1, 0);
    EXPECT_EQ(half[0], 200);
    EXPECT_EQ(half[1], 100);
    EXPECT_EQ(half[2], 50);
    EXPECT_NEAR(half[3], 128, 1);
}

TEST_F(MNGLoaderTest, StillImageSharesOneCanvasAndHasNoNextFrame) {
    P<IAnimation> animation = animations()->load(fixtureStream("still.png").get(), nullptr, false);
    EXPECT_EQ(animation->getSize().width, 3);
    EXPECT_FALSE(animation->isOpaque());
    P<IAnimationState> first = animation->createState();
    P<IAnimationState> second = animation->createState();
    EXPECT_FALSE(first->nextFrame());
    EXPECT_EQ(first->getFrameDelay(), -1);
    EXPECT_EQ(first->getFrameImage().get(), second->getFrameImage().get());
    first->rewind();
    EXPECT_EQ(first->getFrameImage().get(), second->getFrameImage().get());
    EXPECT_EQ(first->getAnimation().get(), animation.get());
}

TEST_F(MNGLoaderTest, ImageSideLeavesMngUrisToTheAnimationSide) {
    const std::string path = fixturePath("anim.mng");
    EXPECT_EQ(images()->tryLoad(CURI(String(("file://" + path).c_str())), nullptr, false).get(), nullptr);
    P<IAnimation> animation = animations()->tryLoad(CURI(String(("file://" + path).c_str())), nullptr, false);
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->getSize().width, 4);
    P<IImage> still = images()->tryLoad(CURI(String(("file://" + fixturePath("still.png")).c_str())), nullptr, false);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->getSize().height, 2);
}

TEST_F(MNGLoaderTest, AnimationStartsAtTheFirstLongerFrameAndPlaysOnAVirtualClock) {
    P<IAnimation> animation = animations()->load(fixtureStream("anim.mng").get(), nullptr, false);
    P<IAnimationState> state = animation->createState();
    // The red and green frames last 1 ms each.
    EXPECT_EQ(pixelAt(state->getFrameImage().get(), 0, 0), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(state->getFrameDelay(), 100);
    // The white frame is the last: the animation ends as it is shown.
    EXPECT_TRUE(state->nextFrame());
    EXPECT_EQ(pixelAt(state->getFrameImage().get(), 3, 3), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(state->getFrameDelay(), -1);
    EXPECT_FALSE(state->nextFrame());
    state->rewind();
    EXPECT_EQ(pixelAt(state->getFrameImage().get(), 0, 0), (std::vector<int>{0, 0, 255, 255}));
}

TEST_F(MNGLoaderTest, SkipsAtMostFiftyShortFramesWhileDecodingAndTenPerStep) {
    P<IAnimation> animation = animations()->load(fixtureStream("short-frames.mng").get(), nullptr, false);
    P<IAnimationState> state = animation->createState();
    auto red = [&] { return pixelAt(state->getFrameImage().get(), 1, 1)[0]; };
    EXPECT_EQ(red(), 50 * 3);
    EXPECT_EQ(state->getFrameDelay(), 1);
    EXPECT_TRUE(state->nextFrame());
    EXPECT_EQ(red(), 60 * 3);
    EXPECT_TRUE(state->nextFrame());
    EXPECT_EQ(red(), 70 * 3);
    EXPECT_TRUE(state->nextFrame());
    EXPECT_EQ(pixelAt(state->getFrameImage().get(), 1, 1), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(state->getFrameDelay(), -1);
    EXPECT_FALSE(state->nextFrame());
}

TEST_F(MNGLoaderTest, StatesOfOneAnimationRunIndependently) {
    P<IAnimation> animation = animations()->load(fixtureStream("anim.mng").get(), nullptr, false);
    P<IAnimationState> first = animation->createState();
    EXPECT_TRUE(first->nextFrame());
    P<IAnimationState> second = animation->createState();
    EXPECT_NE(first->getFrameImage().get(), second->getFrameImage().get());
    EXPECT_EQ(pixelAt(first->getFrameImage().get(), 0, 0), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(second->getFrameImage().get(), 0, 0), (std::vector<int>{0, 0, 255, 255}));
}

TEST_F(MNGLoaderTest, PaintDrawsTheCurrentFrameUnscaled) {
    P<IAnimation> animation = animations()->load(fixtureStream("anim.mng").get(), nullptr, false);
    P<IAnimationState> state = animation->createState();
    P<RecordingDraw> draw = make<RecordingDraw>();
    const CRect part{1, 1, 2, 2};
    state->paint(draw.get(), CPoint{5, 6}, &part, true);
    state->paint(draw.get(), CPoint{0, 0}, nullptr, false);
    ASSERT_EQ(draw->calls.size(), 2u);
    IImage* frame = state->getFrameImage().get();
    EXPECT_EQ(draw->calls[0], (RecordingDraw::Call{"drawImage", {5, 6}, {}, part, frame}));
    EXPECT_EQ(draw->calls[1], (RecordingDraw::Call{"drawImage", {0, 0}, {}, std::nullopt, frame}));
}

TEST_F(MNGLoaderTest, JngFromImageMagickKeepsItsAlpha) {
    P<IImage> image = images()->load(fixtureStream("alpha.jng").get(), nullptr, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize().width, 6);
    EXPECT_EQ(image->getSize().height, 4);
    // The alpha gradient runs from opaque at the top to transparent at the bottom.
    EXPECT_GT(pixelAt(image.get(), 0, 0)[3], 200);
    EXPECT_LT(pixelAt(image.get(), 0, 3)[3], 60);
    EXPECT_GT(pixelAt(image.get(), 0, 0)[0], 150);
}

TEST_F(MNGLoaderTest, ManagersPickTheLoaderByExtension) {
    P<CImageManager> manager = make<CImageManager>();
    manager->addLoader(images());
    P<IImage> image = manager->load(CURI(String(("file://" + fixturePath("still.png")).c_str())), nullptr, false);
    EXPECT_EQ(image->getSize().width, 3);
    P<CAnimationManager> playing = make<CAnimationManager>();
    playing->addLoader(animations());
    P<IAnimation> animation =
        playing->load(CURI(String(("file://" + fixturePath("anim.mng")).c_str())), nullptr, false);
    EXPECT_EQ(animation->getSize().height, 4);
}

// A PNG whose header claims 65535 by 65535 pixels.
std::string hugePng() {
    std::string png = readFixture("still.png");
    for (size_t at : {16u, 20u}) {
        png[at] = 0;
        png[at + 1] = 0;
        png[at + 2] = char(0xFF);
        png[at + 3] = char(0xFF);
    }
    return png;
}

TEST_F(MNGLoaderTest, HeaderBeyondTheImageBoundIsRefused) {
    EXPECT_THROW(images()->tryLoad(bytesStream(hugePng()).get(), nullptr, false), CError);
}

TEST_F(MNGLoaderTest, DamagedDataEndDecodingEarlyWithoutCrash) {
    std::string png = readFixture("still.png");
    // Inside the IDAT: libmng reports a checksum error and the context stops.
    png[0x30] = char(png[0x30] ^ 0x5A);
    try {
        P<IImage> image = images()->tryLoad(bytesStream(png).get(), nullptr, false);
        if (image) {
            EXPECT_EQ(image->getSize().width, 3);
        }
    } catch (const CException&) {
    }
    const std::string cut = readFixture("anim.mng").substr(0, 200);
    try {
        if (P<IAnimation> animation = animations()->tryLoad(bytesStream(cut).get(), nullptr, false)) {
            P<IAnimationState> state = animation->createState();
            for (int i = 0; i < 5; ++i)
                state->nextFrame();
        }
    } catch (const CException&) {
    }
}

// Pictures inside an MNG larger than its frame, or a frame beyond the bound, are refused
// before libmng allocates them (it used to touch gigabytes and take seconds).
TEST_F(MNGLoaderTest, EmbeddedPicturesBeyondTheFrameAreRefusedAtOnce) {
    const std::string folder = std::string(TAVISTREL_FUZZ_REGRESSIONS) + "/mng/";
    for (const char* name : {"embedded-png-beyond-frame.mng", "frame-beyond-bound.mng"}) {
        SCOPED_TRACE(name);
        std::ifstream in(folder + name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty());
        rusage before {}, after {};
        getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        try {
            animations()->tryLoad(bytesStream(bytes).get(), nullptr, false);
            ADD_FAILURE() << "loaded";
        } catch (const CError& error) {
            EXPECT_EQ(text(error.getMessage()), u"The image is too large.");
        }
        EXPECT_THROW(images()->tryLoad(bytesStream(bytes).get(), nullptr, false), CError);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);
    }
}

// A frame that fits is played whole, whatever the pictures inside it.
TEST_F(MNGLoaderTest, PicturesWithinTheFramePlay) {
    P<IAnimation> animation = animations()->tryLoad(fixtureStream("anim.mng").get(), nullptr, false);
    ASSERT_TRUE(animation);
    P<IAnimationState> state = animation->createState();
    int frames = 1;
    while (frames < 100 && state->nextFrame())
        ++frames;
    EXPECT_GT(frames, 1);
}

} // namespace
