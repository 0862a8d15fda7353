#pragma once

#include "kmx2/common/CAudioFormatBase.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

namespace kmx2::vorbis {

// An Ogg Vorbis file from interleaved PCM: libvorbis in quality mode, or in managed mode
// with one bit rate as minimum, nominal and maximum; libogg frames the packets into pages.
class COGGFormat : public common::CAudioFormatBase {
public:
    COGGFormat(common::IKMXContext* context, const tessel::String& pluginName, const tessel::String& uriText,
               int32_t sampleRate, int32_t channels, int32_t bytesPerSample);
    ~COGGFormat() override;

    bool isOpened() override;
    void open() override;
    void close() override;
    int64_t getEstimatedSizeBytes(double duration) override;
    void setAudioQuality(double quality) override;
    // Values below 1000 are taken as kbit/s; only the nominal rate encodes.
    void setAudioBitRate(int32_t nominal, int32_t minimum, int32_t maximum) override;
    void writeAudioChunk(audio::IAudioChunk* chunk) override;

    double getQuality() const { return m_quality; }
    int32_t getNominalBitRate() const { return m_nominalBitRate; }
    int32_t getMinimumBitRate() const { return m_minimumBitRate; }
    int32_t getMaximumBitRate() const { return m_maximumBitRate; }

private:
    void flushPackets();
    void writePage(const ogg_page& page);
    void clearCodec();

    tessel::P<tessel::ISeekableIOStream> m_stream;
    double m_quality = -1.0;
    int32_t m_nominalBitRate = -1;
    int32_t m_minimumBitRate = -1;
    int32_t m_maximumBitRate = -1;
    bool m_finished = false;
    // How far the codec state was set up, so exactly that much is cleared.
    int m_codecStage = 0;
    vorbis_info m_info{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    ogg_stream_state m_oggStream{};
    vorbis_comment m_comment{};
    ogg_page m_page{};
    ogg_packet m_packet{};
};

} // namespace kmx2::vorbis
