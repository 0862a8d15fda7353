#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CJsonValueStore.h"
#include "tessel/CValueStoreManager.h"
#include "tessel/CXmlValueStore.h"
#include "tessel/IString.h"
#include "tessel/IValueStore.h"
#include "tessel/IValueStoreManager.h"
#include "tessel/win32/CRegistryValueStore.h"
#include "tessel/win32/CRegistryValueStoreFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace tessel;

namespace {

P<IURI> uri(const char16_t* text) {
    return make<CURI>(String(text));
}

// Answers every URI with a store of its own and counts the questions.
class CRecordingFactory : public CObject, public virtual IValueStoreFactory {
public:
    explicit CRecordingFactory(bool serves) : m_serves(serves) {}
    P<IValueStore> createValueStore(const IURI& uri, int32_t mode) override {
        ++asked;
        lastMode = mode;
        return m_serves ? P<IValueStore>(make<CXmlValueStore>(uri, mode)) : nullptr;
    }
    int asked = 0;
    int32_t lastMode = 0;

private:
    bool m_serves;
};

// Keeps the registry of a test out of the user's own configuration.
class CPrivateConfigHome {
public:
    CPrivateConfigHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessel-config-XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
        if (const char* old = getenv("XDG_CONFIG_HOME"))
            m_old = old;
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    ~CPrivateConfigHome() {
        if (m_old)
            setenv("XDG_CONFIG_HOME", m_old->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::string m_folder;
    std::optional<std::string> m_old;
};

} // namespace

TEST(ValueStoreManager, DefaultFactoriesServeTheirSchemesInOrder) {
    CPrivateConfigHome config;
    P<IValueStoreManager> manager = getValueStoreManager();
    ASSERT_TRUE(manager);

    // The registry factory is asked first, so a registry key ending in ".xml" stays a registry store.
    P<IValueStore> registry =
        manager->createValueStore(*uri(u"registry:HKEY_CURRENT_USER/Software/TesselTest/x.xml"), eValueStoreRead);
    EXPECT_TRUE(dynamic_cast<win32::CRegistryValueStore*>(registry.get()));
    // Settings write their keys with backslashes; both spellings name one key.
    P<IValueStore> backslashed =
        manager->createValueStore(*uri(u"registry:HKEY_CURRENT_USER\\Software\\TesselTest\\x.xml"), 2);
    ASSERT_TRUE(dynamic_cast<win32::CRegistryValueStore*>(backslashed.get()));
    backslashed->storeInt(u"Both", 7);
    P<IValueStore> slashed =
        manager->createValueStore(*uri(u"registry:HKEY_CURRENT_USER/Software/TesselTest/x.xml"), eValueStoreRead);
    EXPECT_EQ(7, slashed->loadInt(u"Both", 0));

    P<IValueStore> xml = manager->createValueStore(*uri(u"file:///tmp/settings.xml"), 3);
    ASSERT_TRUE(dynamic_cast<CXmlValueStore*>(xml.get()));
    EXPECT_EQ(3, xml->getMode());
    EXPECT_EQ(String(u"file:///tmp/settings.xml"), dynamic_cast<CXmlValueStore*>(xml.get())->getURI()->toString());

    P<IValueStore> json = manager->createValueStore(*uri(u"file:///tmp/settings.JSON"), 1);
    EXPECT_TRUE(dynamic_cast<CJsonValueStore*>(json.get()));
    EXPECT_FALSE(manager->createValueStore(*uri(u"file:///tmp/settings.ini"), 1));
    EXPECT_FALSE(manager->createValueStore(*uri(u"http://host/settings.xml"), 1));

    // Neither file exists, so both stores start empty and answer the defaults.
    EXPECT_EQ(5, xml->loadInt(u"a", 5, nullptr));
    EXPECT_EQ(5, json->loadInt(u"a", 5, nullptr));
}

TEST(ValueStoreManager, RemovedFactoryIsNoLongerAsked) {
    P<CValueStoreManager> manager = make<CValueStoreManager>();
    P<IValueStoreFactory> xml = make<CXmlValueStoreFactory>();
    manager->addValueStoreFactory(make<win32::CRegistryValueStoreFactory>());
    manager->addValueStoreFactory(xml);
    manager->addValueStoreFactory(make<CJsonValueStoreFactory>());
    EXPECT_TRUE(manager->createValueStore(*uri(u"file:///tmp/a.xml"), 1));
    manager->removeValueStoreFactory(xml);
    EXPECT_FALSE(manager->createValueStore(*uri(u"file:///tmp/a.xml"), 1));
    EXPECT_TRUE(manager->createValueStore(*uri(u"file:///tmp/a.json"), 1));
    // Removing an unknown factory changes nothing.
    manager->removeValueStoreFactory(make<CXmlValueStoreFactory>());
    EXPECT_TRUE(manager->createValueStore(*uri(u"file:///tmp/a.json"), 1));
}

TEST(ValueStoreManager, FirstServingFactoryWinsAndLaterOnesAreNotAsked) {
    P<CValueStoreManager> manager = make<CValueStoreManager>();
    EXPECT_FALSE(manager->createValueStore(*uri(u"file:///tmp/a.xml"), 1)); // empty list

    P<CRecordingFactory> declining = make<CRecordingFactory>(false);
    P<CRecordingFactory> serving = make<CRecordingFactory>(true);
    P<CRecordingFactory> later = make<CRecordingFactory>(true);
    manager->addValueStoreFactory(declining);
    manager->addValueStoreFactory(serving);
    manager->addValueStoreFactory(later);
    EXPECT_TRUE(manager->createValueStore(*uri(u"anything:x"), 7));
    EXPECT_EQ(1, declining->asked);
    EXPECT_EQ(1, serving->asked);
    EXPECT_EQ(7, serving->lastMode);
    EXPECT_EQ(0, later->asked);
}

TEST(ValueStoreManager, UnknownRegistryRootIsAnError) {
    P<IValueStoreManager> manager = getValueStoreManager();
    try {
        manager->createValueStore(*uri(u"registry:hkey_current_user/Software"), 1);
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(String(u"Unknown registry base key: hkey_current_user"), error.getMessage());
    }
}
