#include "kmx2/ape/CApeFormat.h"
#include "kmx2/common/CKMXError.h"
#include "kmx2/flac/CFLACFormat.h"
#include "kmx2/opus/COpusFormat.h"
#include "kmx2/vorbis/COGGFormat.h"
#include "kmx2/wav/CWAVFormat.h"
#include "kmx2/wmf/CWMAFormat.h"
#include "testSupport.h"
#include "writerSupport.h"

#include <gtest/gtest.h>

using namespace kmx2test;
using kmx2::audio::CKMXContextAudio;
using kmx2::audio::IKMXContextAudio;
using kmx2::common::CKMXError;

namespace {

// Passes every byte to the I/O object, as a real compressor would.
class CPassingCompressor : public APE::IAPECompress {
public:
    int StartEx(APE::CIO* io, const APE::WAVEFORMATEX*, int64_t, int, const void*, int64_t) override {
        m_io = io;
        unsigned written = 0;
        return m_io->Write("MAC ", 4, &written);
    }
    int AddData(const uint8_t* data, int64_t bytes) override {
        unsigned written = 0;
        return m_io->Write(data, unsigned(bytes), &written);
    }
    int Finish(const uint8_t*, int64_t, int64_t) override { return 0; }

private:
    APE::CIO* m_io = nullptr;
};

template <class Writer> tessel::P<kmx2::common::IAudioFormat> make(IKMXContextAudio* context, const char* uri) {
    return tessel::make<Writer>(context, u"kmx2_test", text(uri), 44100, 2, 2);
}

} // namespace

// A full disk never passes for a finished file: writing or closing says so.
TEST(WriterFailureTest, EveryWriterReportsAFullDisk) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    APE::setCompressorFactory([] { return new CPassingCompressor(); });
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    struct Case {
        const char* name;
        std::function<tessel::P<kmx2::common::IAudioFormat>()> create;
    };
    const char* uri = "file:///dev/full";
    const Case cases[] = {
        {"wav", [&] { return make<kmx2::wav::CWAVFormat>(context.get(), uri); }},
        {"flac", [&] { return make<kmx2::flac::CFLACFormat>(context.get(), uri); }},
        {"vorbis", [&] { return make<kmx2::vorbis::COGGFormat>(context.get(), uri); }},
        {"opus", [&] { return make<kmx2::opus::COpusFormat>(context.get(), uri); }},
        {"wma", [&] { return make<kmx2::wmf::CWMAFormat>(context.get(), uri); }},
        {"ape", [&] { return make<kmx2::ape::CApeFormat>(context.get(), uri); }},
    };
    // Enough audio to fill any buffer on the way.
    const std::vector<int16_t> block = sine(44100, 2, 44100, 440.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tessel::P<kmx2::common::IAudioFormat> writer = c.create();
        bool failed = false;
        try {
            writer->open();
        } catch (const CKMXError&) {
            failed = true;
        }
        // Header writes that fail leave the writer closed, with the reason logged.
        if (!failed && !writer->isOpened())
            continue;
        try {
            for (int i = 0; i < 10 && !failed; ++i)
                writer->writeAudioChunk(chunkOf(block));
            writer->close();
        } catch (const CKMXError& error) {
            failed = true;
            EXPECT_FALSE(utf8(error.getMessage()).empty());
        }
        EXPECT_TRUE(failed);
        // After the failure the writer is done with.
        try {
            writer->close();
        } catch (const CKMXError&) {
        }
    }
    APE::setCompressorFactory(nullptr);
}
