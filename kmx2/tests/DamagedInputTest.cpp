// Damaged serialised forms and log texts, as a slave or a file may deliver them, end in
// the library's own errors or in a result, never in a crash, a hang or a huge allocation.
#include "kmx2/audio/CAudioChunk.h"
#include "kmx2/audio/CKMXContextAudio.h"
#include "kmx2/common/CLogManager.h"
#include "kmx2/common/CPluginExtensions.h"
#include "testSupport.h"
#include "tessel/CDataInStream.h"
#include "tessel/CDataOutStream.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CURI.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace kmx2::audio;
using namespace kmx2::common;
using namespace kmx2test;

namespace {

std::vector<uint8_t> serialise(tessel::ISerializable* object) {
    P<tessel::CMemoryIOStream> memory = tessel::make<tessel::CMemoryIOStream>();
    P<tessel::CDataOutStream> out = tessel::make<tessel::CDataOutStream>(memory.get());
    object->writeTo(out);
    P<tessel::IMemoryBlock> block = memory->getMemoryBlock();
    return std::vector<uint8_t>(block->getData(), block->getData() + block->getSize());
}

// Flips, overwrites with extreme bytes, cuts or repeats parts of the input.
std::vector<uint8_t> damaged(std::vector<uint8_t> bytes, std::mt19937& random) {
    const int steps = 1 + int(random() % 4);
    for (int s = 0; s < steps && !bytes.empty(); ++s) {
        const size_t at = random() % bytes.size();
        switch (random() % 4) {
        case 0: bytes[at] ^= uint8_t(1u << (random() % 8)); break;
        case 1: bytes[at] = (random() % 2) ? 0xFF : 0x7F; break;
        case 2: bytes.resize(at); break;
        default: bytes.insert(bytes.begin() + long(at), bytes.begin(), bytes.begin() + long(at)); break;
        }
    }
    return bytes;
}

void readInto(tessel::ISerializable* object, const std::vector<uint8_t>& bytes) {
    P<tessel::IMemoryBlock> block = tessel::make<tessel::CMemoryBlock>(int32_t(bytes.size()), bytes.data());
    P<tessel::CMemoryIOStream> memory = tessel::make<tessel::CMemoryIOStream>(block.get());
    P<tessel::CDataInStream> in = tessel::make<tessel::CDataInStream>(memory.get());
    try {
        object->readFrom(in);
    } catch (const tessel::CException&) {
    }
}

} // namespace

TEST(DamagedInputTest, DamagedSerialisedFormsEndInErrorsOrValues) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    context->addPluginName(u"kmx2_ffmpeg");
    context->addPluginName(u"kmx2_wav");
    context->setPreferredPlugin(2, tessel::make<tessel::CURI>(String(u"file:///music/a.mp3")), u"kmx2_ffmpeg");
    context->setPreferredPlugin(16, tessel::make<tessel::CURI>(String(u"file:///out/b.wav")), u"kmx2_wav");
    P<CPluginExtensions> extensions = tessel::make<CPluginExtensions>();
    extensions->add(u"mp3");
    extensions->add(u"flac");
    P<CAudioChunk> chunk = tessel::make<CAudioChunk>(1.5, countingFrames(0, 64).get());

    struct Form {
        std::vector<uint8_t> bytes;
        std::function<P<tessel::ISerializable>()> fresh;
    } forms[] = {
        {serialise(context), [] { return P<tessel::ISerializable>(CKMXContextAudio::create()); }},
        {serialise(extensions), [] { return P<tessel::ISerializable>(tessel::make<CPluginExtensions>()); }},
        {serialise(chunk),
         [] { return P<tessel::ISerializable>(tessel::make<CAudioChunk>(0.0, tessel::make<tessel::CMemoryBlock>().get())); }},
    };
    std::mt19937 random(20261218);
    for (const Form& form : forms)
        for (int round = 0; round < 1500; ++round)
            readInto(form.fresh(), damaged(form.bytes, random));
}

TEST(DamagedInputTest, DamagedLogTextsAreLoggedOneWayOrTheOther) {
    const std::string good = "<slave pid=\"12\"><entry level=\"info\"><![CDATA[started ]]> \xC3\x9C]]></entry>"
                             "<entry>&amp;&#x41;&#65;</entry><!-- note --><?pi x?></slave>";
    std::mt19937 random(42);
    P<CLogManager> log = tessel::make<CLogManager>(u"log");
    for (int round = 0; round < 1500; ++round) {
        const std::vector<uint8_t> bytes = damaged(std::vector<uint8_t>(good.begin(), good.end()), random);
        log->logXml(0, tessel::fromUTF8(reinterpret_cast<const char*>(bytes.data()), int32_t(bytes.size())));
        if (round % 100 == 99) {
            EXPECT_FALSE(log->getLogText()->isEmpty());
            log->clear();
        }
    }
}
