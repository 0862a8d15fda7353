#include "wxutil/xmlHelpers.h"

#include "tessel/CException.h"

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <langinfo.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

using namespace wxutil;

namespace {

std::unique_ptr<wxXmlDocument> parse(const char* text) {
    wxStringInputStream input(wxString::FromUTF8(text));
    auto document = std::make_unique<wxXmlDocument>();
    EXPECT_TRUE(document->Load(input));
    return document;
}

} // namespace

TEST(XmlHelpers, BoolAttributesAcceptOnlyTrueInAnyCase) {
    auto document = parse(R"(<p a="TRUE" b="True" c="yes" d="1" e="false"/>)");
    wxXmlNode* root = document->GetRoot();
    EXPECT_TRUE(getAttributeBool(root, "a", false));
    EXPECT_TRUE(getAttributeBool(root, "b", false));
    EXPECT_FALSE(getAttributeBool(root, "c", true));
    EXPECT_FALSE(getAttributeBool(root, "d", true));
    EXPECT_FALSE(getAttributeBool(root, "e", true));
    EXPECT_TRUE(getAttributeBool(root, "missing", true));
    EXPECT_FALSE(getAttributeBool(root, "missing", false));
}

TEST(XmlHelpers, NumbersAndTexts) {
    auto document = parse(R"(<p i="42abc" j="abc" k="-7" d="1.5" bad="1.5x" empty=""/>)");
    wxXmlNode* root = document->GetRoot();
    EXPECT_EQ(getAttributeInt(root, "i", 0), 42);
    EXPECT_EQ(getAttributeInt(root, "j", 5), 0);
    EXPECT_EQ(getAttributeInt(root, "k", 0), -7);
    EXPECT_EQ(getAttributeInt(root, "missing", 9), 9);
    EXPECT_DOUBLE_EQ(getAttributeDouble(root, "d", 0), 1.5);
    EXPECT_DOUBLE_EQ(getAttributeDouble(root, "missing", 0.25), 0.25);
    EXPECT_THROW(getAttributeDouble(root, "bad", 0), tessel::CParseError);
    EXPECT_THROW(getAttributeDouble(root, "empty", 0), tessel::CParseError);
    EXPECT_EQ(getAttribute(root, "j", "x"), "abc");
    EXPECT_EQ(getAttribute(root, "missing", "x"), "x");
    EXPECT_DOUBLE_EQ(parseDoubleOr("2.25", 1), 2.25);
    EXPECT_DOUBLE_EQ(parseDoubleOr("2.25 ", 1), 1);
    EXPECT_DOUBLE_EQ(parseDoubleOr("", 1), 1);
}

TEST(XmlHelpers, SetAttributeReplacesAndEmptyRemoves) {
    auto document = parse(R"(<p a="1"/>)");
    wxXmlNode* root = document->GetRoot();
    setAttribute(root, "a", "2");
    EXPECT_EQ(getAttribute(root, "a", ""), "2");
    setAttribute(root, "a", "");
    EXPECT_FALSE(root->HasAttribute("a"));
    setAttributeBool(root, "b", true);
    setAttributeInt(root, "c", -12);
    EXPECT_EQ(getAttribute(root, "b", ""), "true");
    EXPECT_EQ(getAttribute(root, "c", ""), "-12");
    setAttributeBool(root, "b", false);
    EXPECT_EQ(getAttribute(root, "b", ""), "false");
}

TEST(XmlHelpers, ChildElementsSkipTextAndComments) {
    auto document = parse("<p>text<a n='1'/><!-- note --><b/>more<a n='2'/></p>");
    wxXmlNode* root = document->GetRoot();
    std::vector<wxXmlNode*> all;
    findChildElements(root, "", all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->GetName(), "a");
    EXPECT_EQ(all[1]->GetName(), "b");
    EXPECT_EQ(all[2]->GetName(), "a");
    std::vector<wxXmlNode*> as;
    findChildElements(root, "a", as);
    ASSERT_EQ(as.size(), 2u);
    EXPECT_EQ(getAttribute(as[1], "n", ""), "2");
    EXPECT_EQ(findChildElement(root, "b"), all[1]);
    EXPECT_EQ(findChildElement(root, "A"), nullptr);
    wxXmlNode* child = new wxXmlNode(wxXML_ELEMENT_NODE, "c");
    appendChild(root, child);
    std::vector<wxXmlNode*> after;
    findChildElements(root, "", after);
    EXPECT_EQ(after.back(), child);
}

TEST(XmlHelpers, ProjectFileRoundTrip) {
    wxXmlDocument document;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "project");
    document.SetRoot(root);
    wxXmlNode* title = new wxXmlNode(wxXML_ELEMENT_NODE, "title");
    appendChild(root, title);
    setAttribute(title, "name", wxString::FromUTF8("Gr\xc3\xbc\xc3\x9f" "e & <mehr>"));
    setAttributeInt(title, "length", 3725);
    wxStringOutputStream out;
    ASSERT_TRUE(document.Save(out));
    auto reread = parse(out.GetString().utf8_str());
    wxXmlNode* again = findChildElement(reread->GetRoot(), "title");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(getAttribute(again, "name", ""), wxString::FromUTF8("Gr\xc3\xbc\xc3\x9f" "e & <mehr>"));
    EXPECT_EQ(formatDuration(getAttributeInt(again, "length", 0), true), "01:02:05");
}

TEST(XmlHelpers, Durations) {
    struct Case {
        int seconds;
        bool withHours;
        const char* text;
    } cases[] = {{3725, true, "01:02:05"}, {3725, false, "62:05"}, {59, true, "00:59"},
                 {59, false, "00:59"},     {3599, true, "59:59"}, {0, true, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(formatDuration(c.seconds, c.withHours), c.text) << c.seconds;
}

TEST(XmlHelpers, TextsSplitAndWildcards) {
    wxArrayString parts;
    splitText("a,,b", parts, ",");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1], "");
    splitText("a  b", parts, " ");
    EXPECT_EQ(parts.size(), 2u);
    wxArrayString extensions;
    EXPECT_EQ(makeWildcard(extensions), "");
    extensions.Add(".png");
    EXPECT_EQ(makeWildcard(extensions), "*.png");
    extensions.Add(".avi");
    EXPECT_EQ(makeWildcard(extensions), "*.png;*.avi");
    EXPECT_EQ(formatInt(-5), "-5");
    char* utf8 = toNewUtf8(wxString::FromUTF8("\xc3\xa4x"));
    EXPECT_STREQ(utf8, "\xc3\xa4x");
    delete[] utf8;
}

TEST(XmlHelpers, MultiStringEntriesAreKeptWhole) {
    std::u16string list = u"first";
    list += u'\0';
    list += std::u16string(300, u'x');
    list += u'\0';
    list += u"third";
    list += u'\0';
    list += u'\0';
    list += u"after the end";
    list += u'\0';
    wxArrayString entries;
    entries.Add("stale");
    splitMultiString(list.c_str(), entries);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], "first");
    EXPECT_EQ(entries[1].length(), 300u);
    EXPECT_EQ(entries[2], "third");
    splitMultiString(nullptr, entries);
    EXPECT_TRUE(entries.empty());
}

TEST(XmlHelpers, FormatDoubleIgnoresADecimalCommaLocale) {
    locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
    std::string folder;
    if (!german) {
        char pattern[] = "/tmp/wxutil-locale-XXXXXX";
        if (mkdtemp(pattern)) {
            folder = pattern;
            const std::string target = folder + "/de_DE.UTF-8";
            const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
            pid_t pid;
            if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
                int status = 0;
                waitpid(pid, &status, 0);
            }
            setenv("LOCPATH", folder.c_str(), 1);
#ifdef __SANITIZE_ADDRESS__
            // glibc's newlocale does not free its copy of LOCPATH.
            __lsan::ScopedDisabler glibcLeak;
#endif
            german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
        }
    }
    if (!german) {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
        GTEST_SKIP() << "no de_DE.UTF-8 locale can be had here";
    }
    const locale_t before = uselocale(german);
    EXPECT_STREQ(nl_langinfo(RADIXCHAR), ",");
    EXPECT_EQ(formatDouble(2.5), "2.500000");
    EXPECT_DOUBLE_EQ(parseDoubleOr("2.5", 0), 2.5);
    uselocale(before);
    freelocale(german);
    if (!folder.empty()) {
        unsetenv("LOCPATH");
        std::filesystem::remove_all(folder);
    }
    EXPECT_EQ(formatDouble(2.5), "2.500000");
}

TEST(XmlHelpers, PathsAndUriTexts) {
    EXPECT_EQ(pathToUriText("/home/a b/c.txt"), "file:///home/a%20b/c.txt");
    EXPECT_EQ(uriTextToPath("file:///home/a%20b/c.txt"), "/home/a b/c.txt");
    EXPECT_EQ(uriTextToPath(pathToUriText(wxString::FromUTF8("/tmp/\xc3\xa4"))), wxString::FromUTF8("/tmp/\xc3\xa4"));
}
