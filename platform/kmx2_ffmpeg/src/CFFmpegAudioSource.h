#pragma once

#include "kmx2/common/IAudioSource.h"
#include "kmx2/common/IKMXContext.h"
#include "tessel/CObject.h"

#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace kmx2::ffmpeg {

// Decodes the first best audio stream of a local file and delivers it as interleaved
// little-endian PCM at the rate, channel count and sample width it was made for.
class CFFmpegAudioSource : public tessel::CObject, public virtual common::IAudioSource {
public:
    CFFmpegAudioSource(common::IKMXContext* context, tessel::IURI* uri, const std::string& path, int32_t sampleRate,
                       int32_t channels, int32_t bytesPerSample);
    ~CFFmpegAudioSource() override;
    CFFmpegAudioSource(const CFFmpegAudioSource&) = delete;
    CFFmpegAudioSource& operator=(const CFFmpegAudioSource&) = delete;

    // Whether the file has an audio stream that can be decoded; leaves the source closed.
    bool probe();

    bool isOpened() override;
    void open() override;
    void close() override;
    void skipToTime(double seconds) override;
    double getDuration() override;
    int32_t getBufferStatus() override;
    bool isEOF() override;
    void setStartTime(double seconds) override;
    double getStartTime() override;
    tessel::P<tessel::IURI> getURI() override;
    bool isLicenceFree() override;
    tessel::String getPluginName() override;

    tessel::P<common::IAudioStreamInfos> getAudioStreamInfos() override;
    void setAudioStream(int32_t index) override;
    tessel::P<audio::IAudioChunk> getNextAudioChunk() override;
    int32_t getSampleRate() override;
    int32_t getChannelCount() override;
    int32_t getBytesPerSample() override;
    int32_t getChannelConfiguration() override;

private:
    // Opens demuxer, decoder and converter; on failure logs why and leaves all closed.
    bool openStreams();
    void freeStreams();
    bool setUpConverter();
    // Decoded samples of the next frame converted into m_output; false at the end.
    bool decodeNext();
    void convert(const AVFrame* frame);
    void log(int32_t level, const std::string& text);

    tessel::P<common::IKMXContext> m_context;
    tessel::P<tessel::IURI> m_uri;
    std::string m_path;
    int32_t m_sampleRate;
    int32_t m_channels;
    int32_t m_bytesPerSample;

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_decoder = nullptr;
    SwrContext* m_converter = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_stream = -1;

    bool m_open = false;
    bool m_eof = false;
    bool m_demuxerDone = false;
    bool m_decoderDone = false;
    double m_duration = 0;
    double m_startTime = 0;
    // Time of the next chunk: the position of the last seek and the frames since.
    double m_baseTime = 0;
    int64_t m_framesOut = 0;
    // After a seek, output before this time is dropped.
    double m_skipUntil = -1;
    std::vector<uint8_t> m_output;
};

} // namespace kmx2::ffmpeg
