#include "kmx2/audio/CKMXContextAudio.h"
#include "kmx2/common/CSampleReader.h"
#include "testSupport.h"

#include <gtest/gtest.h>

using namespace kmx2::audio;
using namespace kmx2::common;
using namespace kmx2test;

namespace {

// A stereo 16-bit source of `total` counting frames delivered in pieces of `piece` frames.
P<CMockSource> countingSource(Events* events, int32_t total, int32_t piece) {
    P<CMockSource> source = tessel::make<CMockSource>("S", events, true);
    auto delivered = std::make_shared<int32_t>(0);
    source->produce = [=](bool& eof) -> P<IAudioChunk> {
        if (*delivered >= total) {
            eof = true;
            return nullptr;
        }
        const int32_t count = std::min(piece, total - *delivered);
        P<IAudioChunk> chunk = tessel::make<CAudioChunk>(0.0, countingFrames(*delivered, count).get());
        *delivered += count;
        eof = *delivered >= total;
        return chunk;
    };
    return source;
}

} // namespace

TEST(SampleReaderTest, ChunksHaveTheAskedFramesAndContinuousTimes) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    for (int32_t piece : {1152, 44100, 100000, 7}) {
        SCOPED_TRACE(piece);
        Events events;
        P<CMockSource> source = countingSource(&events, 100000, piece);
        source->open();
        P<CSampleReader> reader = tessel::make<CSampleReader>(context.get(), source.get());
        std::vector<int32_t> sizes;
        std::vector<double> times;
        int32_t nextSample = 0;
        while (reader->hasMore()) {
            P<IAudioChunk> chunk = reader->readChunk(44100);
            ASSERT_TRUE(chunk);
            sizes.push_back(chunk->getSize());
            times.push_back(chunk->getTime());
            const auto* samples = reinterpret_cast<const int16_t*>(chunk->getData());
            for (int32_t i = 0; i < chunk->getSize() / 2; ++i, ++nextSample)
                ASSERT_EQ(samples[i], int16_t(nextSample));
        }
        EXPECT_EQ(sizes, (std::vector<int32_t>{176400, 176400, 47200}));
        EXPECT_EQ(times, (std::vector<double>{0.0, 1.0, 2.0}));
        EXPECT_FALSE(reader->hasMore());
        EXPECT_FALSE(reader->readChunk(44100));
    }
}

TEST(SampleReaderTest, AnUnopenedSourceHasNothingUntilItIsOpened) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    Events events;
    P<CMockSource> source = countingSource(&events, 10, 10);
    P<CSampleReader> reader = tessel::make<CSampleReader>(context.get(), source.get());
    // The frame size was read from a briefly opened source, which is closed again.
    EXPECT_EQ(events, (Events{"S:open", "S:close"}));
    EXPECT_FALSE(reader->hasMore());
    source->open();
    EXPECT_TRUE(reader->hasMore());
    P<IAudioChunk> chunk = reader->readChunk(4);
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->getSize(), 16);
}

TEST(SampleReaderTest, ASourceGivingNothingBeforeItsEndIsAnError) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    struct Case {
        const char* name;
        bool emptyChunks;
    } cases[] = {{"null chunks", false}, {"endless empty chunks", true}};
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CMockSource> source = tessel::make<CMockSource>("S", nullptr, true);
        int calls = 0;
        source->produce = [&](bool&) -> P<IAudioChunk> {
            ++calls;
            if (calls == 1)
                return tessel::make<CAudioChunk>(0.0, countingFrames(0, 10).get());
            if (c.emptyChunks)
                return tessel::make<CAudioChunk>(0.0, tessel::make<tessel::CMemoryBlock>().get());
            return nullptr;
        };
        source->open();
        P<CSampleReader> reader = tessel::make<CSampleReader>(context.get(), source.get());
        try {
            reader->readChunk(100);
            ADD_FAILURE() << "no error";
        } catch (const CKMXError& error) {
            EXPECT_EQ(utf8(error.getMessage()), "CSampleReader: AudioChunk=NULL but Source is not EOF!");
        }
        EXPECT_EQ(calls, 2);
        // What was buffered stays there.
        EXPECT_TRUE(reader->hasMore());
    }
    testing::internal::GetCapturedStderr();
}

TEST(SampleReaderTest, DestroyingTheReaderClosesAnOpenSource) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    Events events;
    P<CMockSource> source = countingSource(&events, 10, 10);
    source->open();
    {
        P<CSampleReader> reader = tessel::make<CSampleReader>(context.get(), source.get());
        reader->readChunk(2);
    }
    EXPECT_FALSE(source->isOpened());
    EXPECT_EQ(events.back(), "S:close");
}

TEST(SampleReaderTest, AReaderWithoutAContextMemoryManagerStillDelivers) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    context->setMemoryManager(nullptr);
    Events events;
    P<CMockSource> source = countingSource(&events, 5, 3);
    source->open();
    P<CSampleReader> reader = tessel::make<CSampleReader>(context.get(), source.get());
    P<IAudioChunk> first = reader->readChunk(4);
    P<IAudioChunk> second = reader->readChunk(4);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getSize(), 16);
    EXPECT_EQ(second->getSize(), 4);
    EXPECT_DOUBLE_EQ(second->getTime(), 4.0 / 44100.0);
}
