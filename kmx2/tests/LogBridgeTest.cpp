#include "kmx2/common/CKmxToTesselLogManager.h"
#include "testSupport.h"
#include "tessel/ILogManager.h"

#include <gtest/gtest.h>

using namespace kmx2::common;
using namespace kmx2test;

namespace {

struct BaseEntry {
    int32_t level;
    std::string component;
    std::string message;
    int64_t time;
};

class CCollectingLog : public tessel::CObject, public virtual tessel::ILog {
public:
    void setFormat(const String&, const String&) override {}
    void setLevel(int32_t) override {}
    int32_t getLevel() override { return 0; }
    void log(int32_t level, const String& component, const String& message, int64_t time) override {
        entries.push_back({level, utf8(component), utf8(message), time});
    }
    std::vector<BaseEntry> entries;
};

// Collects what reaches the base log, which passes everything meanwhile.
class LogBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_base = tessel::getLogManager();
        m_oldLevel = m_base->getLevel();
        m_base->setLevel(0);
        m_sink = tessel::make<CCollectingLog>();
        m_base->addLog(u"", m_sink);
        m_bridge = getKmxToTesselLogManager();
    }
    void TearDown() override {
        m_base->removeLog(u"", m_sink);
        m_base->setLevel(m_oldLevel);
    }

    P<tessel::ILogManager> m_base;
    int32_t m_oldLevel = 1;
    P<CCollectingLog> m_sink;
    P<CKmxToTesselLogManager> m_bridge;
};

} // namespace

TEST_F(LogBridgeTest, LevelsTranslateBothWays) {
    const int32_t toBase[][2] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}, {7, 3}, {-1, 3}};
    for (const auto& row : toBase) {
        m_sink->entries.clear();
        m_bridge->logText(row[0], u"x");
        ASSERT_EQ(m_sink->entries.size(), 1u);
        EXPECT_EQ(m_sink->entries[0].level, row[1]) << "media level " << row[0];
        EXPECT_EQ(m_sink->entries[0].message, "x");
        EXPECT_EQ(m_sink->entries[0].component, "");
        EXPECT_EQ(m_sink->entries[0].time, -1);
    }
    const int32_t toMedia[][2] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}, {9, 0}};
    for (const auto& row : toMedia) {
        m_base->setLevel(row[0]);
        EXPECT_EQ(m_bridge->getLogLevel(), row[1]) << "base level " << row[0];
    }
    m_base->setLevel(0);
    // Setting the media level leaves the base level alone.
    m_bridge->setLogLevel(0);
    EXPECT_EQ(m_base->getLevel(), 0);
}

TEST_F(LogBridgeTest, XmlIsSplitIntoLinesWithoutParsing) {
    m_bridge->logXml(2, u"a\nb\n");
    m_bridge->logXml(2, u"a\r\nb");
    m_bridge->logXml(0, u"x\n\ny");
    m_bridge->logXml(2, u"<unclosed");
    std::vector<std::pair<int32_t, std::string>> expected = {
        {1, "a"}, {1, "b"}, {1, "a\r"}, {1, "b"}, {3, "x"}, {3, ""}, {3, "y"}, {1, "<unclosed"}};
    ASSERT_EQ(m_sink->entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m_sink->entries[i].level, expected[i].first) << i;
        EXPECT_EQ(m_sink->entries[i].message, expected[i].second) << i;
    }
}

TEST_F(LogBridgeTest, ElementsArePrintedOneEntryPerLine) {
    TiXmlElement outer("a");
    outer.InsertEndChild(TiXmlElement("b"));
    m_bridge->logElement(3, &outer);
    ASSERT_EQ(m_sink->entries.size(), 3u);
    EXPECT_EQ(m_sink->entries[0].message, "<a>");
    EXPECT_EQ(m_sink->entries[1].message, "\t<b />");
    EXPECT_EQ(m_sink->entries[2].message, "</a>");
    for (const BaseEntry& entry : m_sink->entries)
        EXPECT_EQ(entry.level, 0);

    // Non-ASCII text in an element comes through as it was.
    m_sink->entries.clear();
    TiXmlElement word("w");
    word.InsertEndChild(TiXmlText("\xC3\x9C" "bung"));
    m_bridge->logElement(0, &word);
    ASSERT_EQ(m_sink->entries.size(), 1u);
    EXPECT_EQ(m_sink->entries[0].message, "<w>\xC3\x9C" "bung</w>");
}

TEST_F(LogBridgeTest, ExceptionsGoToTheBaseLogAsErrorsAndNothingIsKept) {
    m_bridge->logException(3, tessel::CError(u"broken pipe", u"PipeError"));
    ASSERT_EQ(m_sink->entries.size(), 1u);
    EXPECT_EQ(m_sink->entries[0].level, 3);
    EXPECT_EQ(m_sink->entries[0].message, "broken pipe");
    for (int i = 0; i < 50; ++i)
        m_bridge->logText(2, u"line");
    EXPECT_TRUE(m_bridge->getLogText()->isEmpty());
    m_bridge->clear();
    EXPECT_TRUE(m_bridge->getLogText()->isEmpty());
    // One bridge serves the process.
    EXPECT_EQ(getKmxToTesselLogManager().get(), m_bridge.get());
}
