#pragma once

#include "kmx2/audio/IAudioChunk.h"
#include "tessel/CObject.h"
#include "tessel/IMemoryManager.h"

#include <cstdint>
#include <vector>

struct SwrContext;

namespace kmx2::samplerateconverter {

// Turns consecutive blocks of interleaved PCM of one format into time-stamped chunks of
// another: every sample is widened to signed 16 bits, the channel layout changes through
// one of the channel converters, and the channels are resampled by libswresample with a
// polyphase filter of length 16 and 1024 phases. Input the filter did not take stays
// pending for the next call; one call hands out at most 96,000 frames.
class CSampleRateConverter : public tessel::CObject {
public:
    // Maps 16-bit samples of one channel layout onto another for one frame count. Sources
    // point into an interleaved buffer whose frames are `stride` bytes apart; targets point
    // into one block per channel.
    class CChannelConverter : public tessel::CObject {
    public:
        CChannelConverter(int32_t sourceChannels, int32_t targetChannels, int32_t acmod)
            : m_sourceChannels(sourceChannels), m_targetChannels(targetChannels), m_acmod(acmod) {}
        virtual void convert(int32_t frames, std::vector<const uint8_t*> sources, int32_t stride,
                             std::vector<int16_t*> targets) = 0;
        int32_t getSourceChannelCount() const { return m_sourceChannels; }
        int32_t getTargetChannelCount() const { return m_targetChannels; }
        // The audio coding mode the converter is restricted to, -1 for any layout.
        int32_t getAcmod() const { return m_acmod; }

        // Mixes `count` source samples into the targets so that the sum saturates softly;
        // with `attenuate` each source sample is scaled by half the square root of 2 first.
        static void mixSamples(int16_t* targets, const int16_t* sources, int32_t count, bool attenuate);

    private:
        int32_t m_sourceChannels;
        int32_t m_targetChannels;
        int32_t m_acmod;
    };

    class CMonoToMonoConverter;
    class CMonoToStereoConverter;
    class CMonoTo3ChannelConverter;
    class CMonoTo6ChannelConverter;
    class CStereoToMonoConverter;
    class CStereoToStereoConverter;
    class CStereoTo3ChannelConverter;
    class CStereoTo6ChannelConverter;
    class C3ChannelToMonoConverter;
    class C3ChannelToStereoConverter;
    class C3ChannelTo3ChannelConverter;
    class C3ChannelTo6ChannelConverterAcmod4;
    class C3ChannelTo6ChannelConverter;
    class C4ChannelToStereoConverterAcmod5;
    class C4ChannelToStereoConverter;
    class C4ChannelTo4ChannelConverter;
    class C4ChannelTo6ChannelConverterAcmod6;
    class C4ChannelTo6ChannelConverter;
    class C5ChannelToStereoConverter;
    class C5ChannelTo5ChannelConverter;
    class C5ChannelTo6Converter;
    class C6ChannelToMonoConverter;
    class C6ChannelToStereoConverter;
    class C6ChannelTo3ChannelConverter;
    class C6ChannelTo6ChannelConverter;
    class C8ChannelToStereoConverter;
    class C8ChannelTo6ChannelConverter;

    // Without a memory manager the converter makes its own. Nothing is validated here.
    CSampleRateConverter(int32_t sourceRate, int32_t sourceChannels, int32_t sourceBytesPerSample, int32_t targetRate,
                         int32_t targetChannels, int32_t targetBytesPerSample, tessel::IMemoryManager* memoryManager,
                         bool planar);
    ~CSampleRateConverter() override;
    CSampleRateConverter(const CSampleRateConverter&) = delete;
    CSampleRateConverter& operator=(const CSampleRateConverter&) = delete;

    // Converts `size` bytes of interleaved source audio; `acmod` -1 takes any layout. Null or
    // empty input converts one second of zero bytes. tessel::CError for a source without
    // channels or sample width, an unknown width, a channel pair without converter, or a
    // resampler that cannot be set up; a failing call changes nothing.
    tessel::P<audio::IAudioChunk> convert(const void* data, int32_t size, int32_t acmod);
    // The next chunk starts at this time; the filter and pending input stay.
    void setStartTime(double seconds);

    // The converter a request takes: the first of equal counts and acmod, else the one of
    // equal counts for any layout; null when none fits.
    tessel::P<CChannelConverter> findChannelConverter(int32_t sourceChannels, int32_t targetChannels,
                                                      int32_t acmod) const;
    const std::vector<tessel::P<CChannelConverter>>& getChannelConverters() const { return m_channelConverters; }

    // At most this many frames come out of one call.
    static constexpr int32_t kMaxOutputFrames = 96000;

private:
    void createResampler();

    tessel::P<tessel::IMemoryManager> m_memoryManager;
    double m_startTime = -1.0;
    bool m_hasStartTime = false;
    int32_t m_sourceRate, m_sourceChannels, m_sourceBytesPerSample;
    int32_t m_targetRate, m_targetChannels, m_targetBytesPerSample;
    bool m_planar;
    uint32_t m_deliveredFrames = 0;
    // Each target channel's 16-bit samples of the last call and how many bytes of them the
    // resampler took.
    std::vector<tessel::P<tessel::IMemoryBlock>> m_pendingBlocks;
    std::vector<int32_t> m_consumedBytes;
    SwrContext* m_resampler = nullptr;
    std::vector<tessel::P<CChannelConverter>> m_channelConverters;
};

} // namespace kmx2::samplerateconverter
