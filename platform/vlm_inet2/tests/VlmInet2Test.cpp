#include "vlm_inet2/vlm_inet2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class LinkTable : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vlm_inet2-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        const std::string utf8 = m_folder;
        m_wide.assign(utf8.begin(), utf8.end());
        vinet_Init(3);
        vinet_SetBaseFolder(m_wide.c_str());
    }
    void TearDown() override {
        vinet_Shutdown(0);
        std::filesystem::remove_all(m_folder);
    }
    void writeTable(const std::string& text) { std::ofstream(m_folder + "/vlm_inet_links.json") << text; }
    std::string url(const char16_t* target, const char16_t* extra = u"") {
        char* made = vinet_MakeLinkTargetURL(target, u"P1", u"1.0 beta", u"lp", u"de-DE", extra);
        std::string result = made ? made : "<null>";
        vinet_FreeString(made);
        return result;
    }

    std::string m_folder;
    std::u16string m_wide;
};

} // namespace

TEST_F(LinkTable, FillsPlaceholdersEscaped) {
    writeTable(R"({"targets": {"tutorials": "https://example.org/{lang}/t?p={product}&v={version}&l={link}&x={extra}",
                              "home": "https://example.org/"}})");
    EXPECT_EQ(url(u"tutorials", u"a/b"), "https://example.org/de-DE/t?p=P1&v=1.0%20beta&l=lp&x=a%2Fb");
    EXPECT_EQ(url(u"home"), "https://example.org/");
}

TEST_F(LinkTable, MissingTargetTableOrDamagedTableGiveEmpty) {
    EXPECT_EQ(url(u"tutorials"), "");
    writeTable(R"({"targets": {"home": "https://example.org/"}})");
    EXPECT_EQ(url(u"tutorials"), "");
    EXPECT_EQ(url(nullptr), "");
    writeTable(R"({"targets": {"home": )");
    EXPECT_EQ(url(u"home"), "");
    writeTable(R"(["https://example.org/"])");
    EXPECT_EQ(url(u"home"), "");
}

TEST_F(LinkTable, OffersNoItemsAndSendsNoReports) {
    EXPECT_EQ(vinet_GetMenuItemsCount(0), 0);
    EXPECT_EQ(vinet_GetMenuItemsImage(0, 0), nullptr);
    EXPECT_EQ(vinet_GetMenuItemsText(1, 0), nullptr);
    EXPECT_EQ(vinet_GetInAppMessageCount(), 0);
    EXPECT_EQ(vinet_ChannelsGetCount(), 0);
    EXPECT_EQ(vinet_ProblemReportSend(nullptr), vlm_inet2::RESULT_NOT_AVAILABLE);
    const int32_t before = vinet_CallCount("vinet_ProblemReportSend");
    vinet_ProblemReportSend(nullptr);
    EXPECT_EQ(vinet_CallCount("vinet_ProblemReportSend"), before + 1);
}
