#include "FakePortAudio.h"

#include "tessel/CArray.h"
#include "tessel/media/CAudioFormat.h"
#include "tessel/media/CMediaException.h"
#include "tessel/media/win32/CAudioFormatHelper.h"
#include "tessel/media/win32/CPortaudioException.h"

#include <gtest/gtest.h>

#include <array>

using namespace tessel;
using namespace tessel::media;
using namespace tessel::media::win32;
using mediatest::text;

namespace {

P<CArray> listOf(std::initializer_list<std::array<int32_t, 3>> formats) {
    P<CArray> list = make<CArray>();
    for (const auto& f : formats)
        list->add(make<CAudioFormat>(f[0], f[1], f[2]).get());
    return list;
}

TEST(AudioFormatTest, TextFillsRateChannelsBits) {
    EXPECT_EQ("Sample Rate: 44100 Channel: 2 Bits: 16", text(make<CAudioFormat>(44100, 16, 2)->toString()));
    EXPECT_EQ(3, CAudioFormat(48000, 24, 2).getBytesPerSample());
}

TEST(AudioFormatTest, BestFormatChoices) {
    // An exact match wins.
    P<CArray> exact = listOf({{8000, 8, 1}, {44100, 16, 2}, {48000, 16, 2}});
    EXPECT_EQ(exact->get(1), CAudioFormatHelper::getBestFormat(exact.get(), 44100, 2, 2).get());
    // Of two equal entries the later wins.
    P<CArray> twice = listOf({{44100, 16, 2}, {44100, 16, 2}});
    EXPECT_EQ(twice->get(1), CAudioFormatHelper::getBestFormat(twice.get(), 44100, 2, 2).get());
    // Later entries each beat the first in only some criteria: the first stays.
    P<CArray> mixed = listOf({{8000, 8, 1}, {44100, 8, 8}, {8000, 32, 2}, {96000, 16, 1}});
    EXPECT_EQ(mixed->get(0), CAudioFormatHelper::getBestFormat(mixed.get(), 44100, 2, 2).get());
    // A later entry no worse anywhere replaces it.
    P<CArray> better = listOf({{8000, 8, 1}, {22050, 16, 1}});
    EXPECT_EQ(better->get(1), CAudioFormatHelper::getBestFormat(better.get(), 44100, 2, 2).get());
    EXPECT_FALSE(CAudioFormatHelper::getBestFormat(make<CArray>().get(), 44100, 2, 2));
}

TEST(AudioFormatTest, ProbeOrderIsChannelsThenBitsThenRateUpToEightChannels) {
    mediatest::FakePortAudio fake;
    const PaHostApiIndex alsa = fake.addHostApi(paALSA, 0, 0);
    const PaDeviceIndex plug = fake.addDevice({"plug", alsa, 128, 128});
    fake.supports = [](const PaStreamParameters& p, double rate) {
        return (p.sampleFormat == paInt16 || p.sampleFormat == paInt8) && (rate == 48000 || rate == 8000);
    };
    P<CArray> formats = CAudioFormatHelper::getSupportedOutputFormats(fake.getDeviceInfo(plug), plug);
    ASSERT_EQ(8 * 4, formats->getSize());
    const char* first[] = {"Sample Rate: 8000 Channel: 1 Bits: 8", "Sample Rate: 48000 Channel: 1 Bits: 8",
                           "Sample Rate: 8000 Channel: 1 Bits: 16", "Sample Rate: 48000 Channel: 1 Bits: 16",
                           "Sample Rate: 8000 Channel: 2 Bits: 8"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(first[i], text(formats->get(i)->toString())) << i;
    EXPECT_EQ(size_t(8 * 4 * 13), fake.probes.size());
    EXPECT_EQ(8, fake.probes.back().channels);
}

TEST(AudioFormatTest, ErrorTexts) {
    mediatest::FakePortAudio fake;
    EXPECT_EQ("Invalid device (-9996)", text(CPortaudioException(paInvalidDevice).getMessage()));
    EXPECT_EQ(paInvalidDevice, CPortaudioException(paInvalidDevice).getCode());
    EXPECT_EQ("", text(CPortaudioException(paInvalidDevice).getName()));
    EXPECT_EQ("Unanticipated host error (-9999)\nHostErrorInfo:\nApiType: 8\nErrorCode: -32\nErrorText: Broken pipe",
              text(CPortaudioException(paUnanticipatedHostError).getMessage()));
    try {
        CAudioFormatHelper::getSampleFormat(12);
        FAIL();
    } catch (const CMediaException& e) {
        EXPECT_EQ("12 Bits are not supported", text(e.getMessage()));
    }
}

} // namespace
