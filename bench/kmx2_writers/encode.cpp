// Encodes raw 16-bit little-endian stereo PCM at 44.1 kHz with one of the built-in writers,
// or resamples it to 48 kHz, in one-second blocks as the main program's encoders do.
//   kmx2_encode_bench wav|flac|vorbis|opus|wma|resample48 INPUT.raw OUTPUT

#include "kmx2/audio/CAudioChunk.h"
#include "kmx2/audio/CKMXContextAudio.h"
#include "kmx2/flac/CFLACFormat.h"
#include "kmx2/opus/COpusFormat.h"
#include "kmx2/samplerateconverter/CSampleRateConverter.h"
#include "kmx2/vorbis/COGGFormat.h"
#include "kmx2/wav/CWAVFormat.h"
#include "kmx2/wmf/CWMAFormat.h"
#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s wav|flac|vorbis|opus|wma|resample48 INPUT.raw OUTPUT\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    const std::string uriText = "file://" + std::filesystem::absolute(argv[3]).string();
    const tessel::String uri = tessel::fromUTF8(uriText.data(), int32_t(uriText.size()));
    try {
        tessel::P<kmx2::audio::IKMXContextAudio> context = kmx2::audio::CKMXContextAudio::create();
        tessel::P<kmx2::common::IAudioFormat> writer;
        if (kind == "wav")
            writer = tessel::make<kmx2::wav::CWAVFormat>(context.get(), u"kmx2_wav", uri, 44100, 2, 2);
        else if (kind == "flac")
            writer = tessel::make<kmx2::flac::CFLACFormat>(context.get(), u"kmx2_flac", uri, 44100, 2, 2);
        else if (kind == "vorbis")
            writer = tessel::make<kmx2::vorbis::COGGFormat>(context.get(), u"kmx2_vorbis", uri, 44100, 2, 2);
        else if (kind == "opus")
            writer = tessel::make<kmx2::opus::COpusFormat>(context.get(), u"kmx2_opus", uri, 44100, 2, 2);
        else if (kind == "wma")
            writer = tessel::make<kmx2::wmf::CWMAFormat>(context.get(), u"kmx2_wmf", uri, 44100, 2, 2);
        tessel::P<kmx2::samplerateconverter::CSampleRateConverter> converter;
        std::ofstream raw;
        if (kind == "resample48") {
            converter = tessel::make<kmx2::samplerateconverter::CSampleRateConverter>(
                44100, 2, 2, 48000, 2, 2, context->getMemoryManager().get(), false);
            raw.open(argv[3], std::ios::binary);
        } else if (!writer) {
            std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
            return 2;
        } else {
            if (kind == "opus")
                writer->setAudioBitRate(128000, -1, -1);
            writer->open();
            if (!writer->isOpened()) {
                std::fprintf(stderr, "cannot open %s\n", argv[3]);
                return 1;
            }
        }
        std::vector<char> block(176400);
        double time = 0.0;
        while (in) {
            in.read(block.data(), std::streamsize(block.size()));
            const std::streamsize got = in.gcount();
            if (got <= 0)
                break;
            if (converter) {
                tessel::P<kmx2::audio::IAudioChunk> chunk = converter->convert(block.data(), int32_t(got), -1);
                raw.write(reinterpret_cast<const char*>(chunk->getData()), chunk->getSize());
                continue;
            }
            tessel::P<tessel::IMemoryBlock> data = context->getMemoryManager()->allocate(int32_t(got));
            std::memcpy(data->getData(), block.data(), size_t(got));
            writer->writeAudioChunk(tessel::make<kmx2::audio::CAudioChunk>(time, data.get()));
            time += double(got) / 176400.0;
        }
        if (writer)
            writer->close();
    } catch (const tessel::CException& error) {
        const tessel::String text = tessel::toUTF8(error.getMessage());
        std::fprintf(stderr, "%.*s\n", int(text->getByteLength()), reinterpret_cast<const char*>(text->getData()));
        return 1;
    }
    return 0;
}
