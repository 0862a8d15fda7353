#include "StreamTestSupport.h"

#include "tessel/CException.h"
#include "tessel/win32/CRegistryValueStore.h"
#include "tessel/win32/CRegistryValueStoreFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace tessel;
using namespace tessel::win32;

namespace {

// A registry of its own under a temporary XDG_CONFIG_HOME.
class RegistryStoreKeyTest : public testing::Test {
protected:
    void SetUp() override {
        const char* old = getenv("XDG_CONFIG_HOME");
        if (old)
            m_oldConfig = old;
        m_hadConfig = old != nullptr;
        setenv("XDG_CONFIG_HOME", m_folder.file("config").c_str(), 1);
    }
    void TearDown() override {
        if (m_hadConfig)
            setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    static HKEY currentUser() { return CRegistryValueStoreFactory::parseRootKey(u"HKEY_CURRENT_USER"); }
    // The key paths below the current user's root, as the sqlite3 program lists them.
    std::string keyPaths() {
        const std::string sql =
            "WITH RECURSIVE tree(id, path) AS (SELECT id, name FROM keys WHERE parent IS NULL "
            "UNION ALL SELECT k.id, tree.path || '\\' || k.name FROM keys k JOIN tree ON k.parent = tree.id) "
            "SELECT path FROM tree ORDER BY path;";
        const std::string output = m_folder.file("keys.txt");
        if (streamtest::runTool({"sqlite3", m_folder.file("config/velmora/registry.db"), sql}, output) != 0)
            return "(sqlite3 failed)";
        return streamtest::readBytes(output);
    }

    streamtest::TempFolder m_folder;

private:
    bool m_hadConfig = false;
    std::string m_oldConfig;
};

} // namespace

TEST_F(RegistryStoreKeyTest, ReadingAMissingKeyGivesAStoreWithoutKey) {
    for (int32_t mode : {0, 1, 5}) {
        P<CRegistryValueStore> store = make<CRegistryValueStore>(currentUser(), String(u"Software\\Missing\\Deep"), mode);
        EXPECT_FALSE(store->hasKey()) << mode;
        EXPECT_EQ(store->getMode(), mode);
    }
    EXPECT_EQ(keyPaths().find("Missing"), std::string::npos);
}

TEST_F(RegistryStoreKeyTest, TheWriteBitCreatesTheKeyAndItsParents) {
    P<CRegistryValueStore> store = make<CRegistryValueStore>(currentUser(), String(u"Software\\Velmora\\Burner"), 3);
    EXPECT_TRUE(store->hasKey());
    store->storeInt(u"Speed", 4);
    const std::string keys = keyPaths();
    EXPECT_NE(keys.find("\\Software\n"), std::string::npos) << keys;
    EXPECT_NE(keys.find("\\Software\\Velmora\n"), std::string::npos) << keys;
    EXPECT_NE(keys.find("\\Software\\Velmora\\Burner"), std::string::npos) << keys;

    // Now it is there, reading finds it; write-only opens it as well.
    P<CRegistryValueStore> reader = make<CRegistryValueStore>(currentUser(), String(u"Software\\Velmora\\Burner"), 1);
    EXPECT_TRUE(reader->hasKey());
    EXPECT_EQ(reader->loadInt(u"Speed", 0), 4);
    EXPECT_TRUE(make<CRegistryValueStore>(currentUser(), String(u"Software\\Velmora"), 2)->hasKey());
}

TEST_F(RegistryStoreKeyTest, RegistryViewsAreNotSupported) {
    for (uint8_t view : {1, 2, 3}) {
        EXPECT_THROW(make<CRegistryValueStore>(currentUser(), String(u"Software"), 1, view), CMethodNotImplementedError);
        EXPECT_THROW(make<CRegistryValueStore>(currentUser(), String(u"Software\\New"), 3, view),
                     CMethodNotImplementedError);
    }
    EXPECT_EQ(keyPaths().find("New"), std::string::npos);
}
