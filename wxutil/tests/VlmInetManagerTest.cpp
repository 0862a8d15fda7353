#include "wxutil/CVlmInetManager.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "vlm_inet2/vlm_inet2.h"
#include "wxutil/wxStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using vlm_manager2::CVlmInetManager;

namespace {

class RecordingManager : public CVlmInetManager {
public:
    using CVlmInetManager::CVlmInetManager;
    std::vector<std::string> opened;

protected:
    bool launchUri(const std::string& uri) override {
        opened.push_back(uri);
        return true;
    }
};

class VlmInetManager : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/wxutil-inet-XXXXXX";
        m_folder = mkdtemp(pattern);
        std::ofstream(m_folder + "/vlm_inet_links.json")
            << R"json({"targets": {"tutorials": "https://example.org/{lang}/tutorials?p={product}#old",
                               "local": "file:///etc/passwd", "home": "https://example.org/home",
                               "script": "javascript:alert(1)"}})json";
        m_manager = tessel::make<RecordingManager>(u"Editor", u"P7", u"2.0 beta", true, u"lp", u"Software\\Maker",
                                                   u"de-DE", tessel::fromUTF8(m_folder.c_str()), true);
    }
    void TearDown() override {
        m_manager->shutdown(0);
        m_manager = nullptr;
        std::filesystem::remove_all(m_folder);
    }

    std::string m_folder;
    tessel::P<RecordingManager> m_manager;
};

std::string utf8(const tessel::String& text) { return wxutil::toUtf8(wxutil::toWx(text)); }

} // namespace

TEST_F(VlmInetManager, ShutsTheLibraryDownOnce) {
    const int32_t before = vinet_CallCount("vinet_Shutdown");
    m_manager->shutdown(0);
    m_manager->shutdown(0);
    EXPECT_TRUE(m_manager->isShutDown());
    EXPECT_EQ(vinet_CallCount("vinet_Shutdown"), before + 1);
}

TEST_F(VlmInetManager, ItemsWithoutImagesAndUnsentReports) {
    EXPECT_EQ(m_manager->menuItemImage(0, 0), nullptr);
    EXPECT_EQ(m_manager->menuItemCount(1), 0);
    EXPECT_EQ(utf8(m_manager->menuItemText(0, 0)), "");
    EXPECT_FALSE(m_manager->sendProblemReport());
    EXPECT_FALSE(m_manager->processMenuItem(3));
    EXPECT_TRUE(m_manager->startAllChecks());
    bool allowed = true;
    EXPECT_FALSE(m_manager->canContactSupport(allowed));
    EXPECT_FALSE(allowed);
}

TEST_F(VlmInetManager, TutorialsOpenWithTheTopicAsFragment) {
    EXPECT_EQ(utf8(m_manager->makeLinkTargetUrl(u"tutorials", u"")),
              "https://example.org/de-DE/tutorials?p=P7#old");
    EXPECT_TRUE(m_manager->openTutorials(u""));
    EXPECT_TRUE(m_manager->openTutorials(u"burning"));
    EXPECT_EQ(m_manager->opened, (std::vector<std::string>{"https://example.org/de-DE/tutorials?p=P7",
                                                          "https://example.org/de-DE/tutorials?p=P7#burning"}));
}

TEST_F(VlmInetManager, OnlyWebPagesAreOpened) {
    EXPECT_TRUE(m_manager->openLinkTarget(u"home"));
    EXPECT_FALSE(m_manager->openLinkTarget(u"local"));
    EXPECT_FALSE(m_manager->openLinkTarget(u"script"));
    EXPECT_FALSE(m_manager->openLinkTarget(u"missing"));
    EXPECT_EQ(m_manager->opened, std::vector<std::string>{"https://example.org/home"});
}
