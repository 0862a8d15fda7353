#include "kmx2/audio/CKMXContextAudio.h"
#include "kmx2/common/CPluginHandler.h"
#include "kmx2/common/CPluginModule.h"
#include "testSupport.h"
#include "tessel/CURI.h"
#include "tessel/ISystem.h"
#include "tessel/cast.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace kmx2::audio;
using namespace kmx2::common;
using namespace kmx2test;
using tessel::IURI;

namespace {

P<IURI> fileOf(const char16_t* name) {
    P<IURI> file = CPluginHandler::getPluginFile(name);
    EXPECT_TRUE(file);
    return file;
}

std::string moduleError(IKMXContext* context, IURI* file) {
    try {
        tessel::make<CPluginModule>(context, file);
    } catch (const CKMXError& error) {
        return utf8(error.getMessage());
    }
    return "no error";
}

} // namespace

TEST(PluginModuleTest, LibrariesThatCannotServeFailWithTheirFile) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    struct Case {
        const char16_t* name;
        const char* message;
    } cases[] = {
        {u"kmx2_test_unloadable", "could not load plugin: %s"},
        {u"kmx2_test_not_built_anywhere", "could not load plugin: %s"},
        {u"kmx2_test_nocreate", "could not load link create function for: %s"},
        {u"kmx2_test_nullslot", "could not load link create plugin object for: %s"},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        P<IURI> file = fileOf(c.name);
        std::string expected = c.message;
        expected.replace(expected.find("%s"), 2, utf8(file->toString()));
        EXPECT_EQ(moduleError(context, file), expected);
    }
    testing::internal::GetCapturedStderr();
}

TEST(PluginModuleTest, AvailabilityIsAskedWithoutCreatingAPlugin) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    P<ILogManager> log = context->getLogManager();
    EXPECT_TRUE(CPluginModule::checkAvailable(fileOf(u"kmx2_test_nocreate"), log));
    EXPECT_TRUE(CPluginModule::checkAvailable(fileOf(u"kmx2_test_nullslot"), nullptr));
    EXPECT_FALSE(CPluginModule::checkAvailable(fileOf(u"kmx2_test_unavailable"), log));
    EXPECT_FALSE(CPluginModule::checkAvailable(fileOf(u"kmx2_test_unloadable"), log));
    EXPECT_FALSE(CPluginModule::checkAvailable(fileOf(u"kmx2_test_not_built_anywhere"), log));
    EXPECT_FALSE(CPluginModule::checkAvailable(nullptr, log));
    EXPECT_TRUE(log->getLogText()->isEmpty());
    EXPECT_TRUE(CPluginModule::checkAvailable(fileOf(u"kmx2_test_plugin"), log));
    EXPECT_NE(utf8(log->getLogText()).find("kmx2_test_plugin: availability asked"), std::string::npos);

    EXPECT_TRUE(CPluginHandler::isPluginAvailable(u"kmx2_test_plugin", nullptr));
    EXPECT_FALSE(CPluginHandler::isPluginAvailable(u"kmx2_test_unavailable", nullptr));
    EXPECT_FALSE(CPluginHandler::isPluginAvailable(u"../bin/kmx2_test_plugin", nullptr));
}

TEST(PluginModuleTest, AModulePassesCallsOnAndReleasesItsPluginBeforeItsLibrary) {
    P<IKMXContextAudio> context = CKMXContextAudio::create();
    P<IURI> file = fileOf(u"kmx2_test_plugin");
    const std::string path = utf8(tessel::getSystem()->toNativePath(*file, false));
    {
        P<CPluginModule> module = tessel::make<CPluginModule>(context.get(), file.get());
        EXPECT_EQ(utf8(module->getPluginName()), "kmx2_test_plugin");
        EXPECT_EQ(module->getValidTypes(), 2);
        P<IPluginExtensions> extensions = module->getValidExtensions(2);
        ASSERT_EQ(extensions->getCount(), 2);
        EXPECT_EQ(utf8(extensions->getExtension(0)), "tst");
        EXPECT_EQ(utf8(extensions->getExtension(1)), "mp3");
        EXPECT_EQ(module->getValidExtensions(16)->getCount(), 0);
        IKMXPlugin::SSourceParams params{};
        params.size = sizeof params;
        P<ISource> source = module->tryCreateSource(tessel::make<tessel::CURI>(String(u"file:///a.tst")), 2, true, &params);
        ASSERT_TRUE(source);
        // The source made inside the library is an audio source here too.
        auto* audio = tessel::queryCast<IAudioSource>(source.get());
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->getSampleRate(), 44100);
        EXPECT_FALSE(module->tryCreateSource(tessel::make<tessel::CURI>(String(u"file:///a.wav")), 2, true, &params));
        EXPECT_FALSE(module->tryCreateMuxer(file, nullptr));
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(handle, nullptr);
        dlclose(handle);
    }
    EXPECT_NE(utf8(context->getLogManager()->getLogText()).find("test plugin released while its library was loaded"),
              std::string::npos);
    // With the module gone, the library is unloaded.
    EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}
