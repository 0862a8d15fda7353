#include "kmx2/audio/CKMXContextAudio.h"
#include "kmx2/common/CPluginHandler.h"
#include "testSupport.h"
#include "tessel/CURI.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kmx2::audio;
using namespace kmx2::common;
using namespace kmx2test;
using tessel::IURI;

namespace {

P<IURI> uri(const std::string& text) {
    return tessel::make<tessel::CURI>(kmx2test::text(text));
}

// The lines of a context's log, each the text of one entry.
std::vector<std::string> logLines(IKMXContext* context) {
    std::vector<std::string> lines;
    TiXmlDocument document;
    const std::string bytes = utf8(context->getLogManager()->getLogText());
    document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (!document.RootElement())
        return lines;
    for (const TiXmlElement* entry = document.RootElement()->FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        std::string line = entry->Attribute("level");
        line += ": ";
        for (const TiXmlNode* node = entry->FirstChildElement()->FirstChild(); node; node = node->NextSibling())
            if (node->ToText())
                line += node->Value();
        lines.push_back(line);
    }
    return lines;
}

std::string programFolder() {
    P<IURI> file = CPluginHandler::getPluginFile(u"x");
    std::string text = utf8(file->toString());
    return text.substr(0, text.size() - 4);
}

bool contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(PluginHandlerTest, WithoutNamesTheDefaultPluginsLoadInOrderAndMissingOnesAreLogged) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    P<IPluginHandler> handler = CPluginHandler::create(context, false, nullptr);
    ASSERT_EQ(handler->getPluginCount(), 1);
    EXPECT_EQ(utf8(handler->getPlugin(0)->getPluginName()), "kmx2_ffmpeg");
    EXPECT_FALSE(handler->isBoxed());
    EXPECT_TRUE(handler->isVerifyOpen());
    EXPECT_FALSE(handler->isProbeCombined());
    const std::vector<std::string> expected = {
        "info: registering plugin \"kmx2_ffmpeg\"",
        "error: Error while loading DLL: Missing " + programFolder() + "kmx2_dsgraph.so",
        "error: Error while loading DLL: Missing " + programFolder() + "kmx2_decmpa.so",
    };
    EXPECT_EQ(logLines(context), expected);
}

TEST(PluginHandlerTest, NamedPluginsLoadInListOrderAndFailuresAreSkipped) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    for (const char16_t* name : {u"kmx2_test_nocreate", u"kmx2_absent", u"kmx2_test_unavailable", u"../bin/kmx2_test_plugin",
                                 u"kmx2_test_plugin", u"kmx2_test_unloadable"})
        context->addPluginName(name);
    testing::internal::CaptureStderr();
    P<IPluginHandler> handler = CPluginHandler::create(context, false, nullptr);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(handler->getPluginCount(), 1);
    EXPECT_EQ(utf8(handler->getPlugin(0)->getPluginName()), "kmx2_test_plugin");
    const std::string folder = programFolder();
    const std::vector<std::string> expected = {
        "error: Error while loading DLL: CKMXError - could not load link create function for: " + folder +
            "kmx2_test_nocreate.so",
        "error: Error while loading DLL: Missing " + folder + "kmx2_absent.so",
        // A name that is no plain file name never becomes a path.
        "error: Error while loading DLL: Missing ../bin/kmx2_test_plugin",
        "info: kmx2_test_plugin: availability asked",
        "info: registering plugin \"kmx2_test_plugin\"",
    };
    EXPECT_EQ(logLines(context), expected);

    // The plug-in in its library opens a source that the program sees as an audio source.
    P<IAudioSource> source = handler->openAudioSource(uri("file:///music/silence.TST"), 44100, 2, 2, true);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->isOpened());
    EXPECT_EQ(source->getChannelCount(), 2);
    source = nullptr;
    handler = nullptr;
    EXPECT_TRUE(contains(logLines(context), "test plugin released while its library was loaded"));
}

TEST(PluginHandlerTest, ExtensionsOfAllPluginsAreFoldedAndKeptInFirstPlace) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    context->addPluginName(u"kmx2_absent");
    P<CPluginHandler> handler = tessel::make<CPluginHandler>(context.get(), false, nullptr);
    Events events;
    handler->registerPlugin(tessel::make<CMockPlugin>(MockSpec{"A", {u"OGG", u"MP3"}}, &events),
                            tessel::make<CMockPlugin>(MockSpec{"A", {u"OGG", u"MP3"}}, &events));
    handler->registerPlugin(tessel::make<CMockPlugin>(MockSpec{"B", {}}, &events), nullptr);
    handler->registerPlugin(tessel::make<CMockPlugin>(MockSpec{"C", {u"mp3", u"Wav"}}, &events),
                            tessel::make<CMockPlugin>(MockSpec{"C", {u"mp3", u"Wav"}}, &events));
    P<IPluginExtensions> audio = handler->getExtensions(2);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < audio->getCount(); ++i)
        listed.push_back(utf8(audio->getExtension(i)));
    EXPECT_EQ(listed, (std::vector<std::string>{"ogg", "mp3", "wav"}));

    for (int32_t type : {4, 4 | 2, 4 | 16}) {
        P<IPluginExtensions> pictures = handler->getExtensions(type);
        listed.clear();
        for (int32_t i = 0; i < pictures->getCount(); ++i)
            listed.push_back(utf8(pictures->getExtension(i)));
        EXPECT_EQ(listed, (std::vector<std::string>{"bmp", "jpg", "png", "tiff"}));
    }
}

namespace {

// A handler with mock plug-ins registered in order, over a context whose log starts empty.
struct Selection {
    explicit Selection(const std::vector<MockSpec>& specs) {
        context = CKMXContextAudio::create();
        context->addPluginName(u"kmx2_absent");
        handler = tessel::make<CPluginHandler>(context.get(), false, nullptr);
        for (const MockSpec& spec : specs) {
            P<CMockPlugin> plugin = tessel::make<CMockPlugin>(spec, &events);
            plugins.push_back(plugin);
            handler->registerPlugin(plugin, plugin);
        }
        context->getLogManager()->clear();
    }
    std::vector<std::string> log() { return logLines(context); }

    P<IKMXContextAudio> context;
    P<CPluginHandler> handler;
    std::vector<P<CMockPlugin>> plugins;
    Events events;
};

IKMXPlugin::SSourceParams audioParams(bool keepOpen = false) {
    IKMXPlugin::SSourceParams params{};
    params.size = sizeof params;
    params.sampleRate = 48000;
    params.channelCount = 1;
    params.bytesPerSample = 2;
    params.keepOpen = keepOpen;
    return params;
}

std::string errorOf(const std::function<void()>& request) {
    try {
        request();
    } catch (const tessel::CException& error) {
        return utf8(error.getName()) + ": " + utf8(error.getMessage());
    }
    return "none";
}

struct SelectionCase {
    const char* name;
    std::function<void()> run;
};

} // namespace

TEST(PluginHandlerTest, SelectionFollowsThePreferredThenTheExtensionPass) {
    testing::internal::CaptureStderr();
    const SelectionCase cases[] = {
        {"an extension no plug-in lists gives none and no attempt line",
         [] {
             Selection s({{"A", {u"mp3"}}});
             IKMXPlugin::SSourceParams params = audioParams();
             EXPECT_FALSE(s.handler->openAudioSource(uri("file:///x.flac"), &params));
             EXPECT_TRUE(s.events.empty());
             EXPECT_TRUE(s.log().empty());
         }},
        {"an extension in capitals is offered to a plug-in listing it in small letters",
         [] {
             Selection s({{"A", {u"wav"}}, {"B", {u"mp3"}}});
             IKMXPlugin::SSourceParams params = audioParams();
             P<IAudioSource> source = s.handler->openAudioSource(uri("file:///x.MP3"), &params);
             ASSERT_TRUE(source);
             EXPECT_EQ(utf8(source->getPluginName()), "B.source");
             EXPECT_FALSE(source->isOpened());
             EXPECT_EQ(s.events, (Events{"B:source 2 true 48000/1/2", "B.source:open", "B.source:close"}));
             EXPECT_EQ(s.log(), (std::vector<std::string>{"info: trying to open file:///x.MP3 with plugin B."}));
             EXPECT_EQ(utf8(s.context->getPreferredPlugin(2, uri("file:///x.MP3"))), "B");
         }},
        {"a recorded plug-in is asked first and, verified, returned without an attempt line",
         [] {
             Selection s({{"A", {u"mp3"}}, {"B", {u"mp3"}}});
             s.context->setPreferredPlugin(2, uri("file:///x.mp3"), u"B");
             IKMXPlugin::SSourceParams params = audioParams(true);
             P<IAudioSource> source = s.handler->openAudioSource(uri("file:///x.mp3"), &params);
             ASSERT_TRUE(source);
             EXPECT_TRUE(source->isOpened());
             EXPECT_EQ(s.events, (Events{"B:source 2 true 48000/1/2", "B.source:open"}));
             EXPECT_TRUE(s.log().empty());
         }},
        {"without verify open the recorded plug-in's source comes back unopened",
         [] {
             Selection s({{"A", {u"mp3"}, true, false}});
             s.context->setPreferredPlugin(2, uri("file:///x.mp3"), u"A");
             s.handler->setVerifyOpen(false);
             IKMXPlugin::SSourceParams params = audioParams();
             P<IAudioSource> source = s.handler->openAudioSource(uri("file:///x.mp3"), &params);
             ASSERT_TRUE(source);
             EXPECT_EQ(s.events, (Events{"A:source 2 true 48000/1/2"}));
         }},
        {"a plug-in whose source does not open is recorded, tried first again, and passed over",
         [] {
             Selection s({{"A", {u"mp3"}, true, false}, {"B", {u"mp3"}}});
             IKMXPlugin::SSourceParams params = audioParams();
             P<IAudioSource> first = s.handler->openAudioSource(uri("file:///x.mp3"), &params);
             ASSERT_TRUE(first);
             EXPECT_EQ(utf8(first->getPluginName()), "B.source");
             // The winner was recorded last; make the failing one the recorded one again.
             s.context->setPreferredPlugin(2, uri("file:///x.mp3"), u"A");
             s.events.clear();
             s.context->getLogManager()->clear();
             P<IAudioSource> second = s.handler->openAudioSource(uri("file:///x.mp3"), &params);
             ASSERT_TRUE(second);
             EXPECT_EQ(utf8(second->getPluginName()), "B.source");
             EXPECT_EQ(s.events, (Events{"A:source 2 true 48000/1/2", "A.source:open", "A.source:released",
                                         "A:source 2 true 48000/1/2", "A.source:open", "A.source:released",
                                         "B:source 2 true 48000/1/2", "B.source:open", "B.source:close"}));
             EXPECT_EQ(s.log(), (std::vector<std::string>{"info: trying to open file:///x.mp3 with plugin A.",
                                                          "info: trying to open file:///x.mp3 with plugin B."}));
         }},
        {"probing combined asks for audio and video at 44.1 kHz stereo first, then makes the real source",
         [] {
             Selection s({{"A", {u"mp3"}}});
             s.handler->setProbeCombined(true);
             IKMXPlugin::SSourceParams params = audioParams(true);
             P<IAudioSource> source = s.handler->openAudioSource(uri("file:///x.mp3"), &params);
             ASSERT_TRUE(source);
             EXPECT_TRUE(source->isOpened());
             EXPECT_EQ(s.events, (Events{"A:source 3 true 44100/2/2", "A.source:open", "A.source:close",
                                         "A:source 2 true 48000/1/2", "A.source:released", "A.source:open"}));
         }},
        {"a temporary name matches as its real extension; the format is tried, then made",
         [] {
             Selection s({{"A", {u"wav"}}, {"B", {u"mp3"}}});
             s.context->setTempSuffix(u"mstemp");
             const std::string error = errorOf([&] {
                 s.handler->createAudioFormat(uri("file:///out/x.mp3mstemp"), 44100, 2, 2);
             });
             // The mock's format is no audio format: the cast fails after the plug-in was found.
             EXPECT_EQ(error.substr(0, 12), "Cast error: ");
             EXPECT_EQ(s.events, (Events{"B:format 16 false", "B:format 16 true"}));
             EXPECT_EQ(s.plugins[1]->lastFormatParams.size, 120u);
             EXPECT_EQ(s.plugins[1]->lastFormatParams.sampleRate, 44100);
             EXPECT_EQ(utf8(s.context->getPreferredPlugin(16, uri("file:///out/x.mp3mstemp"))), "B");
             s.events.clear();
             EXPECT_TRUE(s.handler->createFormat(uri("file:///out/x.mp3mstemp"), nullptr));
             EXPECT_EQ(s.events, (Events{"B:format 24 false", "B:format 24 true"}));
         }},
        {"an audio request without audio fields is refused before any plug-in is asked",
         [] {
             Selection s({{"A", {u"mp3"}}});
             IKMXPlugin::SSourceParams params{};
             params.size = sizeof params;
             EXPECT_EQ(errorOf([&] { s.handler->openSource(uri("file:///x.mp3"), &params); }),
                       "CKMXError: not all sourceparameter fields are valid for creating an audio source");
             EXPECT_EQ(errorOf([&] { s.handler->openAudioSource(uri("file:///x.mp3"), nullptr); }),
                       "CKMXError: not all sourceparameter fields are valid for creating an audio source");
             EXPECT_TRUE(s.events.empty());
             EXPECT_TRUE(s.log().empty());
         }},
        {"failures in the extension pass are logged and passed over; those of the recorded plug-in are not",
         [] {
             MockSpec broken{"A", {u"mp3"}};
             broken.throws = true;
             Selection s({broken, {"B", {u"mp3"}}});
             IKMXPlugin::SSourceParams params = audioParams();
             P<IAudioSource> source = s.handler->openAudioSource(uri("file:///x.mp3"), &params);
             ASSERT_TRUE(source);
             EXPECT_EQ(s.log(), (std::vector<std::string>{
                                    "info: trying to open file:///x.mp3 with plugin A.",
                                    "info: tried to open file:///x.mp3 with plugin A.\nOpening failed: CKMXError - broken decoder",
                                    "info: trying to open file:///x.mp3 with plugin B."}));
             s.context->setPreferredPlugin(2, uri("file:///x.mp3"), u"A");
             EXPECT_EQ(errorOf([&] { s.handler->openAudioSource(uri("file:///x.mp3"), &params); }),
                       "CKMXError: broken decoder");
             s.context->getLogManager()->clear();
             EXPECT_TRUE(s.handler->createFormat(uri("file:///y.mp3"), nullptr));
             EXPECT_TRUE(contains(s.log(), "tried to create file:///y.mp3 with plugin A.\nOpening failed: CKMXError - broken encoder"));
         }},
        {"a source of the wrong kind is a cast error naming the wanted interface",
         [] {
             MockSpec plain{"A", {u"mp3"}};
             plain.plainSource = true;
             Selection s({plain});
             IKMXPlugin::SSourceParams params = audioParams();
             const std::string error = errorOf([&] { s.handler->openAudioSource(uri("file:///x.mp3"), &params); });
             EXPECT_EQ(error.substr(0, 12), "Cast error: ");
             EXPECT_NE(error.find("IAudioSource"), std::string::npos) << error;
             EXPECT_TRUE(s.handler->openSource(uri("file:///x.mp3"), &params));
         }},
        {"a short record is zero-filled to its full size; an oversized one is refused",
         [] {
             Selection s({{"A", {u"mp3"}}});
             uint8_t bytes[36];
             std::memset(bytes, 0xAB, sizeof bytes);
             auto* shortRecord = reinterpret_cast<IKMXPlugin::SSourceParams*>(bytes);
             shortRecord->size = 20;
             shortRecord->sampleRate = 8000;
             shortRecord->channelCount = 1;
             shortRecord->bytesPerSample = 1;
             s.handler->setVerifyOpen(true);
             ASSERT_TRUE(s.handler->openAudioSource(uri("file:///x.mp3"), shortRecord));
             const IKMXPlugin::SSourceParams& seen = s.plugins[0]->lastSourceParams;
             EXPECT_EQ(seen.size, 36u);
             EXPECT_EQ(seen.sampleRate, 8000);
             EXPECT_EQ(seen.keepOpen, 0xAB);
             EXPECT_EQ(seen.reserved[0], 0u);
             EXPECT_EQ(seen.pictureOption, 0);

             uint8_t formatBytes[120];
             std::memset(formatBytes, 0xCD, sizeof formatBytes);
             auto* shortFormat = reinterpret_cast<IKMXPlugin::SFormatParams*>(formatBytes);
             shortFormat->size = 8;
             s.handler->createFormat(uri("file:///x.mp3"), shortFormat);
             const IKMXPlugin::SFormatParams& format = s.plugins[0]->lastFormatParams;
             EXPECT_EQ(format.size, 120u);
             EXPECT_EQ(format.pluginData[3], 0xCD);
             EXPECT_EQ(format.pluginData[4], 0);
             EXPECT_EQ(format.sampleRate, 0);

             s.events.clear();
             shortRecord->size = 37;
             EXPECT_EQ(errorOf([&] { s.handler->openAudioSource(uri("file:///x.mp3"), shortRecord); }),
                       "CKMXError: parameter record of 37 bytes exceeds its full size of 36 bytes");
             shortFormat->size = 121;
             EXPECT_EQ(errorOf([&] { s.handler->createFormat(uri("file:///x.mp3"), shortFormat); }),
                       "CKMXError: parameter record of 121 bytes exceeds its full size of 120 bytes");
             IKMXPlugin::SMuxerParams muxer{5};
             EXPECT_EQ(errorOf([&] { s.handler->createMuxer(uri("file:///x.mp3"), &muxer); }),
                       "CKMXError: parameter record of 5 bytes exceeds its full size of 4 bytes");
             EXPECT_TRUE(s.events.empty());
         }},
        {"muxers are found by extension and recorded under type 64",
         [] {
             Selection s({{"A", {u"ts"}, true, true, false, false, false}, {"B", {u"ts"}}});
             EXPECT_TRUE(s.handler->createMuxer(uri("file:///x.ts"), nullptr));
             EXPECT_EQ(s.events, (Events{"A:muxer", "B:muxer"}));
             EXPECT_EQ(utf8(s.context->getPreferredPlugin(64, uri("file:///x.ts"))), "B");
             s.events.clear();
             EXPECT_TRUE(s.handler->createMuxer(uri("file:///x.ts"), nullptr));
             EXPECT_EQ(s.events, (Events{"B:muxer"}));
         }},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
    testing::internal::GetCapturedStderr();
}

namespace {

class CMockPicture : public tessel::CObject, public virtual IKMXPicture {
public:
    double getTime() override { return 0; }
    int32_t getWidth() override { return 4; }
    int32_t getHeight() override { return 2; }
    bool isBottomUp() override { return false; }
    void rotate(int32_t) override {}
    P<IKMXPicture> clone() override { return this; }
    P<tessel::IMemoryBlock> getPixels(int32_t x, int32_t y, int32_t width, int32_t height) override {
        asked = {x, y, width, height};
        return tessel::make<tessel::CMemoryBlock>(width * height * 4);
    }
    void copyPixels(void*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    P<IKMXPicture> toRGBPicture() override { return this; }
    int32_t getPictureType() override { return 1; }
    P<tessel::IMemoryBlock> getImagePlane(int32_t, int32_t, int32_t, int32_t, int32_t) override { return nullptr; }
    void fillBlack(void*, int32_t, int32_t, int32_t) override {}
    void copyToBuffer(void*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    String getPixelShaderEntry() override { return u""; }
    void reduceByFour() override {}
    void writeTo(tessel::IDataOutStream*) override {}
    bool readFrom(tessel::IDataInStream*) override { return true; }

    std::vector<int32_t> asked;
};

class CMockVideoSource : public CPlainSource, public virtual IVideoSource {
public:
    explicit CMockVideoSource(Events* events) : m_events(events) {}
    double getDuration() override { return 10.0; }
    void skipToTime(double seconds) override { m_events->push_back("skip " + std::to_string(seconds)); }
    void setMaxSize(int32_t, int32_t) override {}
    int32_t getWidth() override { return 4; }
    int32_t getHeight() override { return 2; }
    double peekNextPictureTimestamp() override { return 0; }
    P<IKMXPicture> getNextPicture() override {
        m_events->push_back("picture");
        return picture;
    }
    int32_t getPixelAspectNum() override { return 1; }
    int32_t getPixelAspectDen() override { return 1; }
    int32_t getPictureOption() override { return m_option; }
    void setPictureOption(int32_t option) override {
        m_option = option;
        m_events->push_back("option " + std::to_string(option));
    }
    double getFrameDuration() override { return 0.04; }
    int32_t getFrameRateNum() override { return 25; }
    int32_t getFrameRateDen() override { return 1; }

    P<CMockPicture> picture = tessel::make<CMockPicture>();

private:
    Events* m_events;
    int32_t m_option = 0;
};

class CVideoPlugin : public CMockPlugin {
public:
    CVideoPlugin(Events* events) : CMockPlugin(MockSpec{"V", {u"avi"}}, events), m_events(events) {}
    P<ISource> tryCreateSource(tessel::IURI*, int32_t types, bool, const SSourceParams*) override {
        m_events->push_back("V:source " + std::to_string(types));
        return tessel::make<CMockVideoSource>(m_events);
    }

private:
    Events* m_events;
};

} // namespace

TEST(PluginHandlerTest, PicturesAreTakenNearTheTimeWithinTheSource) {
    struct Case {
        double seconds;
        Events expected;
    } cases[] = {
        {4.0, {"V:source 1", "skip 4.000000", "picture"}},
        {25.0, {"V:source 1", "skip 9.000000", "picture"}},
        {-3.0, {"V:source 1", "picture"}},
        {0.0, {"V:source 1", "picture"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Events events;
        P<IKMXContextAudio> context = CKMXContextAudio::create();
        context->addPluginName(u"kmx2_absent");
        P<CPluginHandler> handler = tessel::make<CPluginHandler>(context.get(), false, nullptr);
        P<CVideoPlugin> plugin = tessel::make<CVideoPlugin>(&events);
        handler->registerPlugin(plugin, plugin);
        int32_t width = 0, height = 0;
        P<tessel::IMemoryBlock> pixels = handler->getPictureAt(uri("file:///film.avi"), c.seconds, &width, &height);
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->getSize(), 4 * 2 * 4);
        EXPECT_EQ(width, 4);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(events, c.expected);
    }
    // A video source opened with parameters takes their picture option.
    Events events;
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    context->addPluginName(u"kmx2_absent");
    P<CPluginHandler> handler = tessel::make<CPluginHandler>(context.get(), false, nullptr);
    P<CVideoPlugin> plugin = tessel::make<CVideoPlugin>(&events);
    handler->registerPlugin(plugin, plugin);
    IKMXPlugin::SSourceParams params{};
    params.size = sizeof params;
    params.pictureOption = 7;
    P<IVideoSource> source = handler->openVideoSource(uri("file:///film.avi"), &params);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->getPictureOption(), 7);
    EXPECT_FALSE(handler->getPictureAt(uri("file:///film.mkv"), 1.0, nullptr, nullptr));
}
