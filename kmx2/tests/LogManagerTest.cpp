#include "kmx2/common/CLogManager.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace kmx2::common;
using namespace kmx2test;

extern char** environ;

namespace {

struct Entry {
    std::string level;
    std::string time;
    std::string element;
    // The concatenated CDATA of a "textlog" entry.
    std::string text;
};

// Reads the printed log back with TinyXML.
std::vector<Entry> entriesOf(const String& log, std::string* rootName = nullptr) {
    std::vector<Entry> entries;
    TiXmlDocument document;
    const std::string bytes = utf8(log);
    document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
    EXPECT_FALSE(document.Error()) << document.ErrorDesc() << "\n" << bytes;
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return entries;
    if (rootName)
        *rootName = root->Value();
    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        EXPECT_STREQ(entry->Value(), "logentry");
        Entry e;
        e.level = entry->Attribute("level") ? entry->Attribute("level") : "";
        e.time = entry->Attribute("time") ? entry->Attribute("time") : "";
        const TiXmlElement* content = entry->FirstChildElement();
        if (content) {
            e.element = content->Value();
            for (const TiXmlNode* node = content->FirstChild(); node; node = node->NextSibling())
                if (const TiXmlText* section = node->ToText())
                    e.text += section->Value();
        }
        entries.push_back(e);
    }
    return entries;
}

// Runs a program with arguments; its exit status, or -1 when it cannot start.
int runProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(LogManagerTest, AFreshLogPrintsNothing) {
    P<CLogManager> log = tessel::make<CLogManager>(u"log");
    EXPECT_EQ(log->getLogLevel(), 2);
    EXPECT_TRUE(log->getLogText()->isEmpty());
}

TEST(LogManagerTest, EntriesPassByLevelAndNameTheirLevel) {
    P<CLogManager> log = tessel::make<CLogManager>(u"log");
    log->logText(3, u"dropped debug line");
    EXPECT_TRUE(log->getLogText()->isEmpty());
    log->logText(0, u"e");
    log->logText(1, u"w");
    log->logText(2, u"i");
    log->setLogLevel(7);
    log->logText(3, u"d");
    log->logText(7, u"seven");
    log->logText(8, u"dropped at eight");
    std::string root;
    const std::vector<Entry> entries = entriesOf(log->getLogText(), &root);
    EXPECT_EQ(root, "log");
    ASSERT_EQ(entries.size(), 5u);
    const char* levels[] = {"error", "warning", "info", "debug", "unknown"};
    const char* texts[] = {"e", "w", "i", "d", "seven"};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].level, levels[i]);
        EXPECT_EQ(entries[i].element, "textlog");
        EXPECT_EQ(entries[i].text, texts[i]);
        EXPECT_FALSE(entries[i].time.empty());
    }
    log->clear();
    EXPECT_TRUE(log->getLogText()->isEmpty());
}

TEST(LogManagerTest, XmlEntriesAreParsedOrKeptAsText) {
    P<CLogManager> log = tessel::make<CLogManager>(u"log");
    log->logXml(2, u"<slave><line n=\"1\">started</line></slave>");
    log->logXml(2, u"<broken><unclosed></broken>");
    log->logXml(2, u"no markup at all");
    log->logXml(3, u"<dropped/>");
    TiXmlElement element("own");
    element.SetAttribute("k", "v");
    element.InsertEndChild(TiXmlElement("child"));
    log->logElement(1, &element);
    // The log keeps a copy: changing the caller's element changes nothing.
    element.SetAttribute("k", "changed");
    const std::vector<Entry> entries = entriesOf(log->getLogText());
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].element, "slave");
    EXPECT_EQ(entries[1].element, "textlog");
    EXPECT_EQ(entries[1].text, "<broken><unclosed></broken>");
    EXPECT_EQ(entries[2].element, "textlog");
    EXPECT_EQ(entries[2].text, "no markup at all");
    EXPECT_EQ(entries[3].element, "own");
    EXPECT_EQ(entries[3].level, "warning");
    EXPECT_NE(utf8(log->getLogText()).find("k=\"v\""), std::string::npos);
}

TEST(LogManagerTest, DeeplyNestedXmlIsKeptAsText) {
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    P<CLogManager> log = tessel::make<CLogManager>(u"log");
    log->logXml(0, text(deep));
    const std::vector<Entry> entries = entriesOf(log->getLogText());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].element, "textlog");
    EXPECT_EQ(entries[0].text.size(), deep.size());
}

TEST(LogManagerTest, ExceptionsAreLoggedWithTypeAndMessage) {
    P<CLogManager> log = tessel::make<CLogManager>(u"log");
    log->logException(0, tessel::CError(u"disk full", u"IOError"));
    const std::vector<Entry> entries = entriesOf(log->getLogText());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "Exception: Type='IOError' Message='disk full'");
    EXPECT_EQ(entries[0].level, "error");
}

TEST(LogManagerTest, CdataEndsAndNonAsciiTextReadBackIntact) {
    P<CLogManager> log = tessel::make<CLogManager>(u"log");
    const std::string messages[] = {
        "\xC3\x9C" "bung ]]> macht den Meister",
        "]]>",
        "a]]>b]]>]]>c",
        "<tag attr=\"&amp;\"> & ' \"",
        "",
    };
    for (const std::string& message : messages)
        log->logText(2, text(message));
    const std::vector<Entry> entries = entriesOf(log->getLogText());
    ASSERT_EQ(entries.size(), std::size(messages));
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].text, messages[i]);
}

TEST(LogManagerTest, ThePrintedLogIsWellFormedXmlForXmllint) {
    P<CLogManager> log = tessel::make<CLogManager>(u"log");
    log->logText(0, text("\xC3\x9C" "bung ]]> & <b>"));
    log->logXml(2, u"<entry a=\"1\"><inner>x</inner></entry>");
    log->logXml(2, u"<<< not xml");
    char path[] = "/tmp/kmx2-log-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(path, std::ios::binary) << utf8(log->getLogText());
    const int status = runProgram({"xmllint", "--noout", path});
    std::remove(path);
    if (status == -1)
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(status, 0);
}

TEST(LogManagerTest, ThreadsMayLogAtTheSameTime) {
    P<CLogManager> log = tessel::make<CLogManager>(u"log");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 200; ++i) {
                if (i % 2)
                    log->logText(2, text("thread " + std::to_string(t)));
                else
                    log->logXml(1, text("<t n=\"" + std::to_string(t) + "\"/>"));
                if (i % 50 == 0)
                    log->getLogText();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(entriesOf(log->getLogText()).size(), 800u);
}
