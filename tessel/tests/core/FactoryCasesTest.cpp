#include "CoreTestText.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IInStream.h"
#include "tessel/IOutStream.h"
#include "tessel/IProcess.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CDiskStreamFactory.h"
#include "tessel/win32/CProcessFactory.h"
#include "tessel/win32/CRegistryValueStoreFactory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace tessel;
using namespace tessel::win32;

namespace {

P<IURI> uri(const char16_t* text) {
    return make<CURI>(String(text));
}

TEST(FactoryCasesTest, TheDiskStreamFactoryDeclinesOtherSchemes) {
    P<CDiskStreamFactory> factory = make<CDiskStreamFactory>();
    P<IURI> zip = uri(u"zip:///tmp/a.zip!/b.txt");
    const IURI& z = *zip;
    const std::vector<std::function<bool()>> tries = {
        [&] { return bool(factory->tryCreateInStream(z, 1)); },
        [&] { return bool(factory->tryCreateResetableInStream(z, 1)); },
        [&] { return bool(factory->tryCreateSeekableInStream(z, 1)); },
        [&] { return bool(factory->tryCreateOutStream(z, 0, 2, false)); },
        [&] { return bool(factory->tryCreateResetableOutStream(z, 0, 2, false)); },
        [&] { return bool(factory->tryCreateSeekableOutStream(z, 0, 2, false)); },
        [&] { return bool(factory->tryCreateIOStream(z, 0, 3, false)); },
        [&] { return bool(factory->tryCreateResetableIOStream(z, 0, 3, false)); },
        [&] { return bool(factory->tryCreateSeekableIOStream(z, 0, 3, false)); },
    };
    for (size_t i = 0; i < tries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(tries[i]());
    }
    const std::vector<std::function<void()>> throwing = {
        [&] { factory->createInStream(z, 1); },
        [&] { factory->createResetableInStream(z, 1); },
        [&] { factory->createSeekableInStream(z, 1); },
        [&] { factory->createOutStream(z, 0, 2, false); },
        [&] { factory->createResetableOutStream(z, 0, 2, false); },
        [&] { factory->createSeekableOutStream(z, 0, 2, false); },
        [&] { factory->createIOStream(z, 0, 3, false); },
        [&] { factory->createResetableIOStream(z, 0, 3, false); },
        [&] { factory->createSeekableIOStream(z, 0, 3, false); },
    };
    for (size_t i = 0; i < throwing.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            throwing[i]();
            ADD_FAILURE() << "no error";
        } catch (const CFileNotFoundError& e) {
            EXPECT_EQ(textOf(e.getMessage()), "The file 'zip:///tmp/a.zip!/b.txt' was not found.");
            ASSERT_TRUE(e.getURI());
            EXPECT_TRUE(e.getURI()->equals(z));
        }
    }
}

TEST(FactoryCasesTest, ABarePathIsALocalFile) {
    char pattern[] = "/tmp/factorycases-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string path = std::string(pattern) + "/data.bin";
    P<CDiskStreamFactory> factory = make<CDiskStreamFactory>();
    P<IURI> bare = make<CURI>(fromUTF8(path.c_str()));
    {
        P<IOutStream> out = factory->tryCreateOutStream(*bare, 0, 2, false);
        ASSERT_TRUE(out);
        out->write("abc", 3);
        out->close();
    }
    P<IInStream> in = factory->tryCreateInStream(*bare, 1);
    ASSERT_TRUE(in);
    char buffer[4] = {};
    EXPECT_EQ(in->read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer), "abc");
    in->close();
    std::filesystem::remove_all(pattern);
}

TEST(FactoryCasesTest, TheProcessFactoryTakesLocalProgramsOnly) {
    P<CProcessFactory> factory = make<CProcessFactory>();
    P<IURI> zip = uri(u"zip:///tmp/a.zip!/prog");
    EXPECT_FALSE(factory->tryCreateProcess(*zip, String(u""), PFrail<IURI>(), PFrail<IBase>(), 0));
    try {
        factory->createProcess(*zip, String(u""), PFrail<IURI>(), PFrail<IBase>(), 0);
        ADD_FAILURE() << "no error";
    } catch (const CURITypeNotSupportedError& e) {
        EXPECT_EQ(textOf(e.getMessage()), "This type of URI ('zip:///tmp/a.zip!/prog') is not supported.");
    }
    // A bare path is a local program.
    P<IProcess> process = factory->tryCreateProcess(*uri(u"/bin/true"), String(u""), PFrail<IURI>(), PFrail<IBase>(), 0);
    ASSERT_TRUE(process);
    bool exited = false;
    for (int i = 0; i < 1000 && !exited; ++i) {
        exited = process->hasExited();
        if (!exited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(exited);
    EXPECT_EQ(process->getExitCode(), 0);
}

class RegistryFactoryCasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/factoryregistry-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        m_folder = pattern;
        const char* old = getenv("XDG_CONFIG_HOME");
        m_hadConfig = old != nullptr;
        if (old)
            m_oldConfig = old;
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    void TearDown() override {
        if (m_hadConfig)
            setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string m_folder;
    bool m_hadConfig = false;
    std::string m_oldConfig;
};

TEST_F(RegistryFactoryCasesTest, PathsBecomeRootAndKey) {
    P<CRegistryValueStoreFactory> factory = make<CRegistryValueStoreFactory>();
    HKEY root = CRegistryValueStoreFactory::parseRootKey(u"HKEY_CURRENT_USER");
    // Written at the key the path names, with backslashes between the names.
    make<CRegistryValueStore>(root, String(u"Software\\Example\\Settings"), 3)->storeString(u"Where", u"there");
    P<IValueStore> settings = factory->createValueStore(*uri(u"registry:HKEY_CURRENT_USER/Software/Example/Settings"), 1);
    ASSERT_TRUE(settings);
    EXPECT_EQ(textOf(settings->loadString(u"Where", u"missing")), "there");

    // No "/": the root key itself.
    make<CRegistryValueStore>(root, String(u""), 3)->storeInt(u"Top", 5);
    P<IValueStore> top = factory->createValueStore(*uri(u"registry:HKEY_CURRENT_USER"), 1);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->loadInt(u"Top", -1), 5);
    EXPECT_TRUE(top->hasSubStore(u"Software"));

    try {
        factory->createValueStore(*uri(u"registry:HKCU/x"), 1);
        ADD_FAILURE() << "short root name taken";
    } catch (const CError& e) {
        EXPECT_EQ(textOf(e.getMessage()), "Unknown registry base key: HKCU");
    }
    EXPECT_FALSE(factory->createValueStore(*uri(u"file:///tmp/settings.xml"), 1));
    EXPECT_FALSE(factory->createValueStore(*uri(u"/tmp/settings.xml"), 1));
}

} // namespace
