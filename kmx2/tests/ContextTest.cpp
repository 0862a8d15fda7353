#include "kmx2/audio/CKMXContextAudio.h"
#include "kmx2/common/CBaseDirectories.h"
#include "kmx2/common/CPluginExtensions.h"
#include "testSupport.h"
#include "tessel/CDataInStream.h"
#include "tessel/CDataOutStream.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CURI.h"
#include "tessel/ISystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace kmx2::audio;
using namespace kmx2::common;
using namespace kmx2test;
using tessel::CURI;
using tessel::IURI;

namespace {

P<IURI> uri(const char16_t* text) {
    return tessel::make<CURI>(String(text));
}

std::vector<uint8_t> serialise(tessel::ISerializable* object) {
    P<tessel::CMemoryIOStream> memory = tessel::make<tessel::CMemoryIOStream>();
    P<tessel::CDataOutStream> out = tessel::make<tessel::CDataOutStream>(memory.get());
    object->writeTo(out);
    P<tessel::IMemoryBlock> block = memory->getMemoryBlock();
    return std::vector<uint8_t>(block->getData(), block->getData() + block->getSize());
}

void deserialise(tessel::ISerializable* object, const std::vector<uint8_t>& bytes) {
    P<tessel::IMemoryBlock> block = tessel::make<tessel::CMemoryBlock>(int32_t(bytes.size()), bytes.data());
    P<tessel::CMemoryIOStream> memory = tessel::make<tessel::CMemoryIOStream>(block.get());
    P<tessel::CDataInStream> in = tessel::make<tessel::CDataInStream>(memory.get());
    EXPECT_TRUE(object->readFrom(in));
    EXPECT_EQ(memory->getPosition(), int64_t(bytes.size()));
}

} // namespace

TEST(ContextTest, ANewContextCarriesItsDefaults) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    EXPECT_TRUE(context->getMemoryManager());
    EXPECT_TRUE(context->getBaseDirectories());
    ASSERT_TRUE(context->getLogManager());
    EXPECT_EQ(context->getLogManager()->getLogLevel(), 2);
    EXPECT_TRUE(context->isSwitchA());
    EXPECT_FALSE(context->isReadAhead());
    EXPECT_FALSE(context->isSwitchB());
    EXPECT_EQ(context->getAllowedMask(), 0);
    EXPECT_EQ(context->getPluginNameCount(), 0);
    EXPECT_FALSE(context->getExtra());
    EXPECT_TRUE(context->getTempSuffix()->isEmpty());
    EXPECT_TRUE(context->getPreferredPlugin(2, uri(u"file:///a.mp3"))->isEmpty());
    context->setPreferredPlugin(2, uri(u"file:///a.mp3"), u"kmx2_ffmpeg");
    EXPECT_TRUE(context->getPreferredPlugin(2, uri(u"file:///b.mp3"))->isEmpty());
    EXPECT_TRUE(context->getPreferredPlugin(16, uri(u"file:///a.mp3"))->isEmpty());
    EXPECT_EQ(utf8(context->getPreferredPlugin(2, uri(u"file:///a.mp3"))), "kmx2_ffmpeg");
}

TEST(ContextTest, ASmallContextSerialisesToTheseBytes) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    context->setSwitchA(true);
    context->setReadAhead(false);
    context->setAllowedMask(0x0102030405060708);
    context->setSwitchB(true);
    context->addPluginName(u"ab");
    context->setPreferredPlugin(16, uri(u"file:///y"), u"q");
    context->setPreferredPlugin(2, uri(u"file:///x"), u"p");
    // Also not serialised: the suffix, the extra object.
    context->setTempSuffix(u"mstemp");
    const std::vector<uint8_t> expected = {
        1, 0, 8, 7, 6, 5, 4, 3, 2, 1, 1,                       // switches and mask
        1, 0, 2, 0, 0, 0, 'a', 'b',                            // names
        2, 0,                                                  // two types, ascending
        2, 0, 0, 0, 1, 0, 9, 0, 0, 0, 'f', 'i', 'l', 'e', ':', '/', '/', '/', 'x', 1, 0, 0, 0, 'p',
        16, 0, 0, 0, 1, 0, 9, 0, 0, 0, 'f', 'i', 'l', 'e', ':', '/', '/', '/', 'y', 1, 0, 0, 0, 'q'};
    EXPECT_EQ(serialise(context), expected);
}

TEST(ContextTest, ReadingMergesIntoAnExistingContext) {
    P<IKMXContextAudio> written = CKMXContextAudio::create();
    written->setSwitchA(false);
    written->setReadAhead(true);
    written->setAllowedMask(-1);
    written->setSwitchB(true);
    written->addPluginName(u"kmx2_wav");
    written->addPluginName(u"Übung");
    written->setPreferredPlugin(2, uri(u"file:///x.mp3"), u"kmx2_new");
    written->setPreferredPlugin(2, uri(u"file:///z.mp3"), u"kmx2_z");
    written->setPreferredPlugin(-5, uri(u"file:///n"), u"kmx2_n");
    const std::vector<uint8_t> bytes = serialise(written);

    P<IKMXContextAudio> read = CKMXContextAudio::create();
    read->addPluginName(u"kmx2_old");
    read->setPreferredPlugin(2, uri(u"file:///x.mp3"), u"kmx2_old");
    read->setPreferredPlugin(2, uri(u"file:///keep.mp3"), u"kmx2_keep");
    read->setPreferredPlugin(16, uri(u"file:///f.wav"), u"kmx2_wav");
    deserialise(read, bytes);

    EXPECT_FALSE(read->isSwitchA());
    EXPECT_TRUE(read->isReadAhead());
    EXPECT_EQ(read->getAllowedMask(), -1);
    EXPECT_TRUE(read->isSwitchB());
    ASSERT_EQ(read->getPluginNameCount(), 3);
    EXPECT_EQ(utf8(read->getPluginNameAt(0)), "kmx2_old");
    EXPECT_EQ(utf8(read->getPluginNameAt(1)), "kmx2_wav");
    EXPECT_EQ(utf8(read->getPluginNameAt(2)), "\xC3\x9C" "bung");
    EXPECT_EQ(utf8(read->getPreferredPlugin(2, uri(u"file:///x.mp3"))), "kmx2_new");
    EXPECT_EQ(utf8(read->getPreferredPlugin(2, uri(u"file:///z.mp3"))), "kmx2_z");
    EXPECT_EQ(utf8(read->getPreferredPlugin(2, uri(u"file:///keep.mp3"))), "kmx2_keep");
    EXPECT_EQ(utf8(read->getPreferredPlugin(16, uri(u"file:///f.wav"))), "kmx2_wav");
    EXPECT_EQ(utf8(read->getPreferredPlugin(-5, uri(u"file:///n"))), "kmx2_n");
}

TEST(ContextTest, ATruncatedContextFailsToRead) {
    P<IKMXContextAudio> written = CKMXContextAudio::create();
    written->addPluginName(u"kmx2_wav");
    std::vector<uint8_t> bytes = serialise(written);
    bytes.resize(bytes.size() - 4);
    P<IKMXContextAudio> read = CKMXContextAudio::create();
    P<tessel::IMemoryBlock> block = tessel::make<tessel::CMemoryBlock>(int32_t(bytes.size()), bytes.data());
    P<tessel::CMemoryIOStream> memory = tessel::make<tessel::CMemoryIOStream>(block.get());
    P<tessel::CDataInStream> in = tessel::make<tessel::CDataInStream>(memory.get());
    EXPECT_THROW(read->readFrom(in), tessel::CException);
}

TEST(ContextTest, IsAllowedNeedsEveryBitOfTheSignExtendedMask) {
    struct Case {
        int64_t allowed;
        int32_t asked;
        bool expected;
    } cases[] = {
        {0, 0, true},
        {-1, -1, true},
        {0xFFFFFFFF, -1, false}, // the upper 32 bits are asked for as well
        {0x7FFFFFFFFFFFFFFF, -1, false},
        {0x7F3E8, 521192, true},
        {0x7F3E8, 521193, false},
        {4 | 16, 16, true},
        {4, 16 | 4, false},
    };
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    for (const Case& c : cases) {
        context->setAllowedMask(c.allowed);
        EXPECT_EQ(context->isAllowed(c.asked), c.expected) << c.allowed << " " << c.asked;
    }
}

TEST(ContextTest, StripTempSuffixCutsOnlyAMatchingEnd) {
    struct Case {
        const char16_t* suffix;
        const char16_t* uri;
        const char* expected;
    } cases[] = {
        {u"mstemp", u"file:///music/a.mp3mstemp", ".mp3"},
        {u"mstemp", u"file:///music/a.mp3", ".mp3"},
        {u"", u"file:///music/a.mp3mstemp", ".mp3mstemp"},
        {u"mstemp", u"file:///music/a.mstemp", "."},
        {u"mstemp", u"file:///music/noextension", ""},
        {u"mstemp", u"file:///music/a.MP3MSTEMP", ".MP3MSTEMP"},
    };
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    for (const Case& c : cases) {
        context->setTempSuffix(c.suffix);
        EXPECT_EQ(utf8(context->stripTempSuffix(uri(c.uri))), c.expected) << utf8(String(c.uri));
    }
}

TEST(ContextTest, ExtensionsAreFoldedAndKeptOnce) {
    P<CPluginExtensions> list = tessel::make<CPluginExtensions>();
    EXPECT_TRUE(list->add(u"MP3"));
    EXPECT_FALSE(list->add(u"mp3"));
    EXPECT_FALSE(list->add(u"Mp3"));
    EXPECT_TRUE(list->add(u"\u00C4PE"));
    ASSERT_EQ(list->getCount(), 2);
    EXPECT_EQ(utf8(list->getExtension(0)), "mp3");
    EXPECT_EQ(utf8(list->getExtension(1)), "\xC3\xA4pe");

    const std::vector<uint8_t> bytes = serialise(list);
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 3, 0, 0, 0, 'm', 'p', '3', 4, 0, 0, 0, 0xC3, 0xA4, 'p', 'e'};
    EXPECT_EQ(bytes, expected);
    // Reading appends without the duplicate test.
    deserialise(list, bytes);
    EXPECT_EQ(list->getCount(), 4);
}

TEST(ContextTest, BaseDirectoriesResolveAgainstTheFirstExistingFolderOfAPair) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/kmx2-dirs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "first");
    fs::create_directories(root / "second");
    std::ofstream(root / "first" / "in-first.txt") << "x";
    const std::string base = "file://" + root.string();
    P<IURI> first = tessel::make<CURI>(text(base + "/first/"));
    P<IURI> second = tessel::make<CURI>(text(base + "/second/"));

    P<CBaseDirectories> directories = tessel::make<CBaseDirectories>();
    P<IURI> temp = directories->getTempDirectory();
    ASSERT_TRUE(temp);
    EXPECT_TRUE(temp->isFolder());
    directories->setPairADirectory(2, first);
    directories->setPairADirectory(3, second);
    directories->setPairBDirectory(false, first);
    directories->setPairBDirectory(true, second);
    // Clones are stored, never the caller's object.
    EXPECT_NE(directories->getPairADirectory(2).get(), first.get());
    EXPECT_EQ(utf8(directories->getPairADirectory(0)->toString()), base + "/first/");
    EXPECT_EQ(utf8(directories->getPairADirectory(3)->toString()), base + "/second/");

    P<IURI> present = tessel::make<CURI>(String(u"in-first.txt"));
    P<IURI> absent = tessel::make<CURI>(String(u"nowhere.txt"));
    EXPECT_EQ(utf8(directories->resolveInPairA(present)->toString()), base + "/first/in-first.txt");
    EXPECT_EQ(utf8(directories->resolveInPairA(absent)->toString()), base + "/second/nowhere.txt");
    EXPECT_EQ(utf8(directories->resolveInPairB(present)->toString()), base + "/first/in-first.txt");
    EXPECT_EQ(utf8(directories->resolveInPairB(absent)->toString()), base + "/second/nowhere.txt");
    fs::remove_all(root);
}
