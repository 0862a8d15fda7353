#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/IURI.h"
#include "tessel/win32/CChmHelp.h"
#include "tessel/win32/CHelpManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace tessel;
using tessel::win32::CChmHelp;

TEST(ChmHelpTest, TopicsBecomePages) {
    struct Case {
        const char16_t* topic;
        const char* page;
    };
    const Case cases[] = {
        {u"a.b/c#x.y", "a_b_c.htm#x_y"},
        {u"p/q", "p_q.htm"},
        {u"intro", "intro.htm"},
        {u"intro#", "intro.htm#"},
        {u"#top", ".htm#top"},
        {u"a#b#c.d", "a.htm#b#c_d"},
        {u"../../etc/passwd", "______etc_passwd.htm"},
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(CChmHelp::topicToPage(c.topic)), c.page) << textOf(c.topic);
}

TEST(ChmHelpTest, PagesComeFromTheHtmlBesideTheFile) {
    streamtest::TempFolder folder;
    const std::string html = folder.file("Help Files/manual");
    std::filesystem::create_directories(html);
    streamtest::writeBytes(folder.file("Help Files/manual.CHM"), "ITSF");
    P<IURI> helpFile = streamtest::fileURI(folder.file("Help Files/manual.CHM"));
    P<CChmHelp> help = make<CChmHelp>(*helpFile);

    P<IURI> page = help->getTopicURI(u"burn.data/start#step.2");
    EXPECT_TRUE(page->isScheme(u"file"));
    EXPECT_EQ(textOf(page->getPath()), html + "/burn_data_start.htm");
    EXPECT_EQ(textOf(page->getFragment()), "step_2");
    EXPECT_NE(textOf(page->toString()).find("Help%20Files/manual/burn_data_start.htm#step_2"), std::string::npos)
        << textOf(page->toString());

    page = help->getTopicURI(u"p/q");
    EXPECT_EQ(textOf(page->getPath()), html + "/p_q.htm");
    EXPECT_FALSE(page->hasFragment());

    // An empty topic opens the start page, or the folder without one.
    EXPECT_EQ(textOf(help->getTopicURI(u"")->getPath()), html + "/");
    streamtest::writeBytes(html + "/index.html", "<html></html>");
    EXPECT_EQ(textOf(help->getTopicURI(u"")->getPath()), html + "/index.html");
    streamtest::writeBytes(html + "/index.htm", "<html></html>");
    EXPECT_EQ(textOf(help->getTopicURI(u"")->getPath()), html + "/index.htm");
}

TEST(ChmHelpTest, WithoutHtmlTheHelpCannotBeShown) {
    streamtest::TempFolder folder;
    streamtest::writeBytes(folder.file("manual.chm"), "ITSF");
    // A file of the folder's name is no HTML help.
    streamtest::writeBytes(folder.file("manual"), "x");
    const char16_t* topics[] = {u"", u"a.b/c#x.y"};
    for (const char16_t* topic : topics) {
        P<CChmHelp> help = make<CChmHelp>(*streamtest::fileURI(folder.file("manual.chm")));
        EXPECT_THROW(help->getTopicURI(topic), CMethodNotImplementedError);
        EXPECT_THROW(help->showTopic(topic), CMethodNotImplementedError);
        P<CChmHelp> remote = make<CChmHelp>(*make<CURI>(String(u"http://example.org/manual.chm")));
        EXPECT_THROW(remote->showTopic(topic), CMethodNotImplementedError);
    }
    try {
        make<CChmHelp>(*streamtest::fileURI(folder.file("none.chm")))->showTopic(u"x");
        FAIL() << "no error";
    } catch (const CMethodNotImplementedError& e) {
        EXPECT_NE(textOf(e.getMessage()).find("CChmHelp::showTopic"), std::string::npos) << textOf(e.getMessage());
    }
}

TEST(ChmHelpTest, TheManagerMakesHelpForChmFilesOnly) {
    P<win32::CHelpManager> manager = make<win32::CHelpManager>();
    for (const char* name : {"manual.chm", "MANUAL.CHM", "a.b.Chm"}) {
        P<IHelp> help = manager->createHelp(*streamtest::fileURI(std::string("/opt/help/") + name));
        EXPECT_NE(dynamic_cast<CChmHelp*>(help.get()), nullptr) << name;
    }
    for (const char* name : {"manual.htm", "manual", "chm", "manual.chm.txt"})
        EXPECT_EQ(manager->createHelp(*streamtest::fileURI(std::string("/opt/help/") + name)).get(), nullptr) << name;
}
