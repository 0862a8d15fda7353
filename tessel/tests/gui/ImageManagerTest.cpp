#include "LoaderFakes.h"
#include "RecordingDraw.h"

#include "tessel/CMemoryIOStream.h"
#include "tessel/CURI.h"
#include "tessel/gui/CAnimationManager.h"
#include "tessel/gui/CBitmapImageSaver.h"
#include "tessel/gui/CImageAnimation.h"
#include "tessel/gui/CImageAnimationLoader.h"
#include "tessel/gui/CImageManager.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::gui;

namespace {

std::u16string text(const String& s) {
    std::u16string out;
    for (int32_t i = 0; i < s->getLength(); ++i)
        out.push_back(static_cast<char16_t>(s->charAt(i)));
    return out;
}

// The magic letter of the fake loader that made the image, or 0 for none.
char magicOf(IImage* image) {
    auto* rgba = dynamic_cast<CRGBAImage*>(image);
    return rgba ? char(rgba->getFirstRow()[0]) : 0;
}

char magicOf(IAnimation* animation) {
    auto* still = dynamic_cast<CImageAnimation*>(animation);
    return still ? magicOf(still->getImage()) : 0;
}

class ImageManagerTest : public ::testing::Test {
protected:
    void SetUp() override { registerServices(); }

    P<CImageManager> manager = make<CImageManager>();
};

TEST_F(ImageManagerTest, LaterLoaderWinsTheExtensionAndIsTriedFirst) {
    P<CFakeLoader> first = make<CFakeLoader>('A', std::vector<const char16_t*>{u".gif"});
    P<CFakeLoader> second = make<CFakeLoader>('B', std::vector<const char16_t*>{u".gif", u".png"});
    manager->addLoader(first.get());
    manager->addLoader(second.get());

    EXPECT_EQ(magicOf(manager->tryLoad(CURI(String(u"file:///pictures/Apple.gif")), nullptr, true)), 'A');
    EXPECT_EQ(second->uriAttempts, 1); // asked through the index first, then the walk went A, B
    EXPECT_EQ(first->uriAttempts, 1);

    P<IInStream> stream = make<CBytesInStream>("B");
    EXPECT_EQ(magicOf(manager->tryLoad(stream, nullptr, true)), 'B');
    EXPECT_TRUE(first->streams.empty());

    // Upper-case extensions find their loader.
    EXPECT_EQ(magicOf(manager->tryLoad(CURI(String(u"file:///x/BIRD.GIF")), nullptr, true)), 'B');
    EXPECT_EQ(second->uriAttempts, 2);
    EXPECT_EQ(first->uriAttempts, 1);

    P<IConstEnum> extensions = manager->getExtensions();
    EXPECT_EQ(extensions->getCount(), 3);
}

TEST_F(ImageManagerTest, NothingReadsIt) {
    P<CFakeLoader> loader = make<CFakeLoader>('A', std::vector<const char16_t*>{u".a"});
    manager->addLoader(loader.get());
    const CURI uri(String(u"file:///data/zebra.xyz"));
    try {
        manager->tryLoad(uri, nullptr, true);
        ADD_FAILURE() << "no error";
    } catch (const CError& e) {
        EXPECT_EQ(text(e.getMessage()), u"could not find a valid image loader for uri: file:///data/zebra.xyz");
    }
    EXPECT_THROW(manager->load(uri, nullptr, true), CError);
    P<IInStream> stream = make<CBytesInStream>("Z");
    EXPECT_EQ(manager->tryLoad(stream, nullptr, true).get(), nullptr);
    P<IInStream> again = make<CBytesInStream>("Z", make<CURI>(String(u"file:///data/zebra.xyz")));
    try {
        manager->load(again, nullptr, true);
        ADD_FAILURE() << "no error";
    } catch (const CFileFormatNotSupportedError& e) {
        EXPECT_NE(text(e.getMessage()).find(u"is not supported"), std::u16string::npos);
    }
}

TEST_F(ImageManagerTest, OneLoaderGetsTheStreamItself) {
    P<CFakeLoader> loader = make<CFakeLoader>('A', std::vector<const char16_t*>{});
    manager->addLoader(loader.get());
    P<IInStream> stream = make<CBytesInStream>("A");
    EXPECT_EQ(magicOf(manager->tryLoad(stream, nullptr, true)), 'A');
    ASSERT_EQ(loader->streams.size(), 1u);
    EXPECT_EQ(loader->streams[0], stream.get());

    P<CFakeLoader> other = make<CFakeLoader>('B', std::vector<const char16_t*>{});
    manager->addLoader(other.get());
    P<IInStream> second = make<CBytesInStream>("A");
    EXPECT_EQ(magicOf(manager->tryLoad(second, nullptr, true)), 'A');
    EXPECT_NE(other->streams[0], second.get()); // wrapped to be reset between attempts
    EXPECT_EQ(loader->firstBytes.back(), 'A');
}

TEST_F(ImageManagerTest, EveryAttemptReadsFromTheStart) {
    // The extension's loader reads a byte and refuses; the others must still see byte 0.
    P<CFakeLoader> accepting = make<CFakeLoader>('B', std::vector<const char16_t*>{});
    P<CFakeLoader> refusing = make<CFakeLoader>('X', std::vector<const char16_t*>{u".pic"});
    P<CFakeLoader> last = make<CFakeLoader>('Y', std::vector<const char16_t*>{});
    manager->addLoader(accepting.get());
    manager->addLoader(refusing.get());
    manager->addLoader(last.get());
    for (bool resettable : {false, true}) {
        P<IURI> uri = make<CURI>(String(u"file:///p/photo.pic"));
        P<IInStream> stream;
        if (resettable) {
            P<CMemoryIOStream> memory = make<CMemoryIOStream>(nullptr, uri.get());
            memory->write("BCD", 3);
            memory->seek(0);
            stream = memory;
        } else {
            stream = make<CBytesInStream>("BCD", uri);
        }
        EXPECT_EQ(magicOf(manager->tryLoad(stream, nullptr, true)), 'B');
        // refusing (by extension), last, refusing again, accepting: all saw 'B' first.
        EXPECT_EQ(refusing->firstBytes, (std::vector<int>{'B', 'B'}));
        EXPECT_EQ(last->firstBytes, std::vector<int>{'B'});
        EXPECT_EQ(accepting->firstBytes, std::vector<int>{'B'});
        refusing->firstBytes.clear();
        last->firstBytes.clear();
        accepting->firstBytes.clear();
    }
}

TEST_F(ImageManagerTest, RemovingALoaderEmptiesTheIndexButTheWalkGoesOn) {
    P<CFakeLoader> a = make<CFakeLoader>('A', std::vector<const char16_t*>{u".a"});
    P<CFakeLoader> b = make<CFakeLoader>('B', std::vector<const char16_t*>{u".b"});
    manager->addLoader(a.get());
    manager->addLoader(b.get());
    manager->removeLoader(b.get());
    EXPECT_EQ(manager->getLoaders()->getSize(), 1);
    EXPECT_EQ(magicOf(manager->tryLoad(CURI(String(u"file:///Ant.a")), nullptr, true)), 'A');
    EXPECT_EQ(a->uriAttempts, 1); // once, by the walk: the index is empty
    EXPECT_EQ(b->uriAttempts, 0);
}

TEST_F(ImageManagerTest, SaversAreAskedByType) {
    EXPECT_FALSE(manager->canSave(0, 0, true));
    P<IImage> image = imageFrom(formatBGRA(), 1, 1, {1, 2, 3, 4});
    P<CMemoryIOStream> out = make<CMemoryIOStream>();
    EXPECT_FALSE(manager->trySave(image, out.get(), 0, 0, true));
    manager->addSaver(make<CBitmapImageSaver>().get());
    EXPECT_TRUE(manager->canSave(0, 0, true));
    EXPECT_FALSE(manager->canSave(1, 0, true));
    EXPECT_TRUE(manager->trySave(image, out.get(), 0, 0, true));
    EXPECT_EQ(out->getSize(), 58);
    EXPECT_THROW(manager->save(image, out.get(), 1, 0, true), CFileFormatNotSupportedError);
}

TEST(AnimationManagerTest, LoadsByContentAndByKnownExtensionOnly) {
    registerServices();
    P<CAnimationManager> animations = make<CAnimationManager>();
    P<CFakeLoader> images = make<CFakeLoader>('G', std::vector<const char16_t*>{u".gif"});
    animations->addLoader(make<CImageAnimationLoader>(images.get()).get());
    EXPECT_EQ(animations->tryLoad(CURI(String(u"file:///Gull.png")), nullptr, true).get(), nullptr);
    EXPECT_EQ(images->uriAttempts, 0);
    EXPECT_EQ(magicOf(animations->tryLoad(CURI(String(u"file:///Gull.GIF")), nullptr, true)), 'G');
    EXPECT_EQ(animations->tryLoad(CURI(String(u"file:///Hen.gif")), nullptr, true).get(), nullptr);
    EXPECT_THROW(animations->load(CURI(String(u"file:///Hen.gif")), nullptr, true), CFileFormatNotSupportedError);

    P<IInStream> stream = make<CBytesInStream>("G");
    EXPECT_EQ(magicOf(animations->tryLoad(stream, nullptr, true)), 'G');
    P<IInStream> unknown = make<CBytesInStream>("Q");
    EXPECT_THROW(animations->load(unknown, nullptr, true), CFileFormatNotSupportedError);
    EXPECT_EQ(animations->getExtensions()->getCount(), 1);
}

TEST(AnimationManagerTest, StillImageStatePlaysOneFrame) {
    P<IImage> image = imageFrom(formatBGRA(), 2, 3, std::vector<uint8_t>(24, 0));
    P<CImageAnimation> animation = make<CImageAnimation>(image.get());
    EXPECT_EQ(animation->getSize(), (CSize{2, 3}));
    P<IAnimationState> state = animation->createState();
    EXPECT_EQ(state->getAnimation().get(), static_cast<IAnimation*>(animation.get()));
    EXPECT_EQ(state->getFrameImage().get(), image.get());
    EXPECT_EQ(state->getFrameDelay(), -1);
    EXPECT_TRUE(state->nextFrame());
    EXPECT_FALSE(state->nextFrame());
    EXPECT_FALSE(state->nextFrame());
    state->rewind();
    EXPECT_TRUE(state->nextFrame());

    P<RecordingDraw> draw = make<RecordingDraw>();
    const CRect part{1, 1, 1, 2};
    state->paint(draw.get(), CPoint{5, 6}, &part, true);
    ASSERT_EQ(draw->calls.size(), 1u);
    EXPECT_EQ(draw->calls[0], (RecordingDraw::Call{"drawImage", {5, 6}, {}, part, image.get()}));
}

} // namespace
