#include "kmx2/audio/CKMXContextAudio.h"
#include "kmx2/common/CAudioFormatBase.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace kmx2::audio;
using namespace kmx2::common;
using namespace kmx2test;

namespace {

// The least writer: raw PCM into its file.
class CRawWriter : public CAudioFormatBase {
public:
    using CAudioFormatBase::CAudioFormatBase;
    bool isOpened() override { return m_stream; }
    void open() override {
        logOpening(u"CRawWriter: trying to open %s");
        m_stream = openOutputStream();
    }
    void close() override {
        if (m_stream)
            m_stream->close();
        m_stream = nullptr;
    }
    int64_t getEstimatedSizeBytes(double duration) override {
        return int64_t(double(m_sampleRate * m_channels * m_bytesPerSample) * duration);
    }
    void setAudioQuality(double) override {}
    void setAudioBitRate(int32_t, int32_t, int32_t) override {}
    void writeAudioChunk(IAudioChunk* chunk) override {
        if (!m_stream)
            throw CKMXError(u"CRawWriter: not open");
        m_stream->write(chunk->getData(), chunk->getSize());
    }

private:
    P<tessel::ISeekableIOStream> m_stream;
};

} // namespace

TEST(AudioFormatBaseTest, AWriterKeepsItsValuesLogsItsOpeningAndWritesItsFile) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/kmx2-writer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path file = fs::path(pattern) / "out.raw";
    std::ofstream(file) << "old content that is longer than what is written";
    const std::string uriText = "file://" + file.string();

    P<IKMXContextAudio> context = CKMXContextAudio::create();
    P<CRawWriter> writer = tessel::make<CRawWriter>(context.get(), u"kmx2_raw", text(uriText), 44100, 2, 2);
    EXPECT_EQ(utf8(writer->getPluginName()), "kmx2_raw");
    EXPECT_EQ(utf8(writer->getURI()->toString()), uriText);
    EXPECT_TRUE(writer->isLicenceFree());
    EXPECT_EQ(writer->getSampleRate(), 44100);
    EXPECT_EQ(writer->getChannelCount(), 2);
    EXPECT_EQ(writer->getBytesPerSample(), 2);
    EXPECT_FALSE(writer->isOpened());

    writer->open();
    ASSERT_TRUE(writer->isOpened());
    writer->writeAudioChunk(tessel::make<CAudioChunk>(0.0, countingFrames(0, 3).get()));
    writer->close();
    EXPECT_EQ(fs::file_size(file), 12u);
    EXPECT_NE(utf8(context->getLogManager()->getLogText()).find("CRawWriter: trying to open " + uriText),
              std::string::npos);

    // A folder that does not exist gives the stream manager's error.
    P<CRawWriter> lost = tessel::make<CRawWriter>(context.get(), u"kmx2_raw",
                                                  text("file://" + (fs::path(pattern) / "no" / "x.raw").string()),
                                                  44100, 2, 2);
    EXPECT_THROW(lost->open(), tessel::CException);
    fs::remove_all(pattern);
}
