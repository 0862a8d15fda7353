#include "SkinTestSupport.h"

#include "kilnsrc/CSkinManagerException.h"
#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"

#include <tinyxml.h>

using namespace kiln;
using namespace kilntest;

namespace {

class SkinInfoTest : public SkinTest {
protected:
    tessel::P<CSkinInfo> load(const fs::path& folder, bool fromUserFolder = false) {
        return m_manager.LoadSkinInfo(folderText(folder), fromUserFolder);
    }
    // The reader's failure as kind and message.
    std::pair<int, std::string> failure(const fs::path& folder) {
        try {
            load(folder);
        } catch (const CSkinManagerException& error) {
            return {error.GetKind(), error.what()};
        }
        return {0, ""};
    }

    CSkinManager m_manager;
};

TEST_F(SkinInfoTest, ReaderFailuresNameTheirCauseAndTheSkinXml) {
    const fs::path skins = m_root / "cases";
    struct Case {
        std::string folder;
        std::string xml;
        bool thumbnail;
        bool wellFormed;
        std::string text;
        bool withPath;
    };
    const std::string good = "<name text=\"x\"/>";
    const Case cases[] = {
        {"missing", "", false, false, "could not open the skin xml", true},
        {"malformed", "<skin version=\"17\"><name text=\"x\"></skin>", true, false, "could not open the skin xml",
         true},
        {"noroot", "<?xml version=\"1.0\"?>\n<!-- nothing but a comment -->\n", true, false, "skin xml empty", false},
        {"noname", "<skin version=\"17\"><guid value=\"{A}\"/></skin>", true, true, "skin xml wrong format", true},
        {"nothumbnail", skinXml("x", "{A}"), false, true, "thumbnail image not found", true},
        {"namedthumbnailmissing", skinXml("x", "{A}", "<thumbnail name=\"preview.png\"/>"), false, true,
         "thumbnail image not found", true},
        {"emptyanimations", skinXml("x", "{A}", "<animations/>"), true, true,
         "skin xml wrong format - no valid animation infos", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path folder = skins / c.folder;
        fs::create_directories(folder);
        if (c.folder != "missing")
            writeSkin(folder, c.xml, c.thumbnail, c.wellFormed);
        const auto [kind, message] = failure(folder);
        EXPECT_EQ(kind, 3);
        EXPECT_EQ(message, c.withPath ? c.text + " - " + (folder / "skin.xml").string() : c.text);
    }

    // Too deep for the parser's recursion, and too large to be read at all.
    const fs::path deep = skins / "deep";
    std::string nested;
    for (int i = 0; i < 300; ++i)
        nested += "<m>";
    for (int i = 0; i < 300; ++i)
        nested += "</m>";
    writeSkin(deep, skinXml("x", "{A}", nested), true, false);
    bool ok = true;
    run({"xmllint", "--noout", (deep / "skin.xml").string()}, &ok);
    EXPECT_FALSE(ok) << "xmllint refuses such depths too";
    EXPECT_EQ(failure(deep), std::make_pair(3, "could not open the skin xml - " + (deep / "skin.xml").string()));
    const fs::path large = skins / "large";
    writeSkin(large, skinXml("x", "{A}"));
    fs::resize_file(large / "skin.xml", 16 * 1024 * 1024 + 1);
    EXPECT_EQ(failure(large), std::make_pair(3, "could not open the skin xml - " + (large / "skin.xml").string()));
    // Windows line ends read as they do in TinyXML's own file loading.
    const fs::path crlf = skins / "crlf";
    writeSkin(crlf, "<skin version=\"17\">\r\n<name text=\"a\r\nb\"/>\r\n<guid value=\"{A}\"/>\r\n</skin>\r\n");
    EXPECT_EQ(load(crlf)->GetName(), u"a\nb");

    // A thumbnail that exists but is no picture.
    const fs::path broken = skins / "brokenthumbnail";
    writeSkin(broken, skinXml("x", "{A}"), false);
    writeFile(broken / "thumbnail.png", "not a picture at all");
    EXPECT_EQ(failure(broken), std::make_pair(3, std::string("Thumbnails not found")));
}

TEST_F(SkinInfoTest, FailuresAreReportedWithTheirErrorElement) {
    writeSkin(programSkins() / "default", "<skin/>", true);
    EXPECT_FALSE(m_manager.LoadSkinFolder(folderText(programSkins() / "default"), false));
    const std::vector<CXmlReport::Entry> entries = report().GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, u"loading skin in path  " + folderText(programSkins() / "default"));
    EXPECT_EQ(entries[1].kind, CXmlReport::EntryKind::Error);
    EXPECT_EQ(entries[1].text, u"<error class=\"CSkinManagerException\" component=\"skinmanager\" type=\"XMLError\">"
                               u"skin xml wrong format - " +
                                   ToCString((programSkins() / "default" / "skin.xml").string()) + u"</error>");
}

TEST_F(SkinInfoTest, AppearanceLimitStopsTheSkinAfterTheLimit) {
    for (int i = 0; i < 4; ++i)
        writeSkin(m_root / "many" / std::to_string(i),
                  skinXml("s" + std::to_string(i), "{G" + std::to_string(i) + "}"));
    const struct {
        int limit;
        int listed;
    } cases[] = {{3, 3}, {1, 4}, {0, 4}, {-1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        CSkinManager manager;
        m_app->WriteProfileInt(u"General", u"AppearanceLimit", c.limit);
        for (int i = 0; i < 4; ++i)
            manager.LoadSkinFolder(folderText(m_root / "many" / std::to_string(i)), false);
        EXPECT_EQ(manager.GetSkins()->GetCount(), c.listed);
    }
    CSkinManager manager;
    m_app->WriteProfileInt(u"General", u"AppearanceLimit", 3);
    for (int i = 0; i < 3; ++i)
        manager.LoadSkinFolder(folderText(m_root / "many" / std::to_string(i)), false);
    try {
        manager.LoadSkinInfo(folderText(m_root / "many" / "3"), false);
        FAIL() << "the fourth skin was read";
    } catch (const CSkinManagerException& error) {
        EXPECT_EQ(error.GetKind(), 4);
        EXPECT_STREQ(error.what(), "too much skins found");
    }
}

TEST_F(SkinInfoTest, UserColourComesFromTheRootElementOrTheNameAttribute) {
    const struct {
        std::string inner;
        std::string nameAttributes;
        int colour;
    } cases[] = {
        {"<usercolor value=\"350\"/>", "", 35},
        {"<usercolor value=\"-10\"/>", "", -1},
        {"", "", -1},
        {"<usercolor value=\"0\"/>", "", 0},
        {"<usercolor value=\"15\"/>", "", 1},
        {"<usercolor value=\"-1\"/>", "", -1},
        {"", " usercolor=\"120\"", 12},
        {"<usercolor value=\"200\"/>", " usercolor=\"120\"", 20},
        {"<usercolor/>", " usercolor=\"120\"", -1},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner + c.nameAttributes);
        const std::string xml = "<skin version=\"17\"><name text=\"c\"" + c.nameAttributes + "/><guid value=\"{C}\"/>" +
                                c.inner + "</skin>";
        const fs::path folder = writeSkin(m_root / "colour" / std::to_string(i++), xml);
        EXPECT_EQ(load(folder)->GetColour(), c.colour);
    }
}

TEST_F(SkinInfoTest, DisplayNameIsTranslatedByItsTextId) {
    tessel::getStringLocalizer()->setTranslation("Skin.Name.Ocean", "Ozean");
    const struct {
        std::string attributes;
        CString name;
    } cases[] = {
        {"text=\"Blue\" textid=\"Skin.Name.Ocean\"", u"Ozean"},
        {"text=\"Blue\" textid=\"Skin.Name.Unknown\"", u"Blue"},
        {"text=\"Blue\" textid=\"\"", u"Blue"},
        {"text=\"Bl\xC3\xBC\"", u"Bl\u00FC"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const fs::path folder = writeSkin(m_root / "names" / std::to_string(i++),
                                          "<skin version=\"17\"><name " + c.attributes + "/></skin>");
        EXPECT_EQ(load(folder)->GetName(), c.name);
    }
    tessel::getStringLocalizer()->clearTranslations();
}

TEST_F(SkinInfoTest, UsableSkinsDeclareAVersionFrom16To20AndAGuid) {
    const struct {
        std::string rootAttributes;
        std::string inner;
        std::string guid;
        bool usable;
        int lowest;
    } cases[] = {
        {" version=\"17\"", "<version value=\"21\"/>", "{V}", true, 17},
        {" version=\"15\"", "", "{V}", false, 15},
        {"", "<version value=\"21\"/>", "{V}", false, 21},
        {"", "<version value=\"14\"/><version value=\"16\"/>", "{V}", true, 14},
        {" version=\"20\"", "", "", false, 20},
        {"", "", "{V}", false, -1},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rootAttributes + c.inner);
        const fs::path folder =
            writeSkin(m_root / "versions" / std::to_string(i++), skinXml("v", c.guid, c.inner, c.rootAttributes));
        tessel::P<CSkinInfo> skin = load(folder);
        EXPECT_EQ(CSkinManager::IsUsableSkin(skin), c.usable);
        EXPECT_EQ(skin->GetLowestVersion(), c.lowest);
    }
    EXPECT_FALSE(CSkinManager::IsUsableSkin(nullptr));
}

TEST_F(SkinInfoTest, OriginTellsProgramMakerAndOtherSkins) {
    const struct {
        std::string vendor;
        bool fromUser;
        int origin;
    } cases[] = {
        {"<vendor name=\"VELMORA\"/>", true, 1},  {"<vendor name=\"velmora\"/>", true, 1},
        {"<vendor name=\"Someone\"/>", true, 2},  {"", true, 2},
        {"<vendor name=\"Someone\"/>", false, 0},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vendor);
        const fs::path folder = writeSkin(m_root / "origin" / std::to_string(i++), skinXml("o", "{O}", c.vendor));
        tessel::P<CSkinInfo> skin = load(folder, c.fromUser);
        EXPECT_EQ(skin->GetOrigin(), c.origin);
        EXPECT_EQ(skin->IsFromUserFolder(), c.fromUser);
    }
}

TEST_F(SkinInfoTest, ThumbnailIsFoundAsNamedOrAsJngOrPng) {
    // A JNG thumbnail made by ImageMagick under the default name.
    const fs::path jng = m_root / "jng";
    writeSkin(jng, skinXml("j", "{J}"), false);
    bool ok = false;
    run({"convert", "-size", "5x7", "xc:#80ff20", (jng / "thumbnail.jng").string()}, &ok);
    ASSERT_TRUE(ok);
    tessel::P<CSkinInfo> skin = load(jng);
    ASSERT_TRUE(skin->GetThumbnail());
    EXPECT_EQ(skin->GetThumbnail()->getSize().width, 5);
    EXPECT_EQ(skin->GetThumbnail()->getSize().height, 7);
    EXPECT_NE(skin->GetThumbnail().get(), skin->GetThumbnailSecond().get());

    const fs::path named = m_root / "named";
    writeSkin(named, skinXml("n", "{N}", "<thumbnail name=\"preview.png\"/>"), false);
    writeFile(named / "preview.png", imageMagickPng());
    EXPECT_EQ(load(named)->GetThumbnail()->getSize().width, 6);
}

TEST_F(SkinInfoTest, StartPageTitleBarPlayerAndWaitDialogValues) {
    const std::string inner =
        "<mainbgimage position=\"2\" positionhmenu=\"3\" positionhmenufullscreen=\"0\"/>\n"
        "<mainpagelogo display=\"false\"/>\n"
        "<titlebar><colors><maintext><text r=\"1\" g=\"2\" b=\"3\" a=\"4\"/></maintext>"
        "<stepdefinitions overlap=\"7\"><margins bottom=\"3\"/><visited r=\"300\" g=\"0\" b=\"0\"/>"
        "</stepdefinitions></colors></titlebar>\n"
        "<moviediscplayer><colors><analyzerpeak r=\"9\" g=\"8\" b=\"7\"/></colors></moviediscplayer>\n"
        "<waitdialog><colors><border r=\"255\" g=\"0\" b=\"0\"/></colors></waitdialog>\n"
        "<animations><animation name=\"intro\" framerate=\"25\" loop=\"0\"/><animation name=\"spin\"/>"
        "<animation name=\"intro\" framerate=\"30\"/></animations>\n";
    tessel::P<CSkinInfo> skin = load(writeSkin(m_root / "values", skinXml("v", "{V}", inner)));
    EXPECT_EQ(skin->GetMainBgPosition(), 2);
    EXPECT_EQ(skin->GetMainBgPositionHMenu(), 3);
    EXPECT_FALSE(skin->GetMainBgFullscreenHMenu());
    EXPECT_FALSE(skin->GetShowMainPageLogo());
    EXPECT_TRUE(skin->GetShowMainPageLogoHMenu());
    EXPECT_EQ(skin->GetTitleBarColour(0), 0x030201u);
    EXPECT_EQ(skin->GetTitleBarColour(1), 0xFFFFFFu);
    EXPECT_EQ(skin->GetTitleBarColour(2), 0x000000u);
    EXPECT_EQ(skin->GetTitleBarColour(3), 0x00002Cu); // 300 keeps its low 8 bits
    EXPECT_EQ(skin->GetStepOverlap(), 7);
    EXPECT_EQ(skin->GetStepMargins(), (SRect{0, 0, 0, 3}));
    EXPECT_EQ(skin->GetAnalyzerColour(0), 0xFFBA1Au);
    EXPECT_EQ(skin->GetAnalyzerColour(1), 0xB33300u);
    EXPECT_EQ(skin->GetAnalyzerColour(2), 0x070809u);
    EXPECT_EQ(skin->GetWaitDialogColour(0), 0u);
    EXPECT_EQ(skin->GetWaitDialogColour(1), 0x0000FFu);

    const AnimationSettings* intro = skin->GetAnimationSettings(u"intro");
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->framerate, 30);
    EXPECT_TRUE(intro->loop);
    ASSERT_TRUE(skin->GetAnimationSettings(u"spin"));
    EXPECT_EQ(skin->GetAnimationSettings(u"spin")->framerate, 50);
    EXPECT_FALSE(skin->GetAnimationSettings(u"Intro"));

    // Without an animations element the map is empty.
    tessel::P<CSkinInfo> plain = load(writeSkin(m_root / "plain", skinXml("p", "{P}")));
    EXPECT_FALSE(plain->GetAnimationSettings(u"intro"));
    EXPECT_TRUE(plain->GetShowMainPageLogo());
    // Without the attribute the flag reads 0.
    EXPECT_FALSE(plain->GetMainBgFullscreenHMenu());
}

TEST_F(SkinInfoTest, SelectionAndPageBarImagesComeFromTheImagesFolder) {
    const fs::path folder = writeSkin(m_root / "images", skinXml("i", "{I}"));
    writeFile(folder / "images" / "skin_selected.png", imageMagickPng());
    bool ok = false;
    run({"convert", "-size", "3x2", "xc:white", (folder / "images" / "pagebar_skin_overlay.jng").string()}, &ok);
    ASSERT_TRUE(ok);
    tessel::P<CSkinInfo> skin = load(folder);
    EXPECT_TRUE(skin->GetSkinSelectedImage());
    EXPECT_FALSE(skin->GetSkinUnselectedImage());
    EXPECT_FALSE(skin->GetPageBarBackground());
    EXPECT_EQ(skin->GetPageBarOverlayPath(), ToCString((folder / "images" / "pagebar_skin_overlay.jng").string()));
    EXPECT_EQ(skin->GetImagesFolder(), folderText(folder / "images"));
}

TEST_F(SkinInfoTest, MenuStylesFallBackAcrossStatesAndKinds) {
    const std::string inner = R"(
<mainmenu>
  <fonts>
    <title><normal name="Sans" fallbackname="DejaVu Sans" height="18" bold="1"/><hover name="Serif"/></title>
  </fonts>
  <colors>
    <title><normal r="10" g="20" b="30" a="40"/><locked r="1" g="1" b="1"/></title>
    <text><hover r="5" g="6" b="7"/></text>
  </colors>
  <margins><mainbg t="1" l="2" r="3" b="4"/><interitem b="9"/></margins>
  <iconsizes><categorylinemainmenu width="40"/><categorylinesubmenu height="8"/><categorylineburgermenu/></iconsizes>
</mainmenu>
<mainmenuhorizontal>
  <colors><title><normal r="1" g="2" b="3"/></title></colors>
  <iconsizes><categorylinemainmenu width="99"/></iconsizes>
</mainmenuhorizontal>
<burgermenu><margins><subbg t="5" l="5" r="5" b="5"/></margins></burgermenu>
)";
    tessel::P<CSkinInfo> skin = load(writeSkin(m_root / "menus", skinXml("m", "{M}", inner)));
    const uint32_t normal = 10 | 20 << 8 | 30 << 16 | 40u << 24;
    // States: 0 normal, 1 hover, 2 locked, 3 clicked.
    EXPECT_EQ(skin->GetMenuFont(0, 0, 0), (SMenuFont{u"Sans", u"DejaVu Sans", 18, true, normal}));
    EXPECT_EQ(skin->GetMenuFont(0, 0, 1), (SMenuFont{u"Serif", u"", 0, false, normal}));
    EXPECT_EQ(skin->GetMenuFont(0, 0, 3), (SMenuFont{u"Sans", u"DejaVu Sans", 18, true, normal}));
    EXPECT_EQ(skin->GetMenuFont(0, 0, 2), (SMenuFont{u"Sans", u"DejaVu Sans", 18, true, 0xFF010101u}));
    // Id 1 holds the same values as id 0.
    EXPECT_EQ(skin->GetMenuFont(1, 0, 1), skin->GetMenuFont(0, 0, 1));
    // Colours without `normal` start from opaque black; no colours element gives 0.
    EXPECT_EQ(skin->GetMenuFont(0, 1, 0).colour, 0xFF000000u);
    EXPECT_EQ(skin->GetMenuFont(0, 1, 1).colour, 0xFF070605u);
    EXPECT_EQ(skin->GetMenuFont(0, 1, 3).colour, 0xFF000000u);
    for (int state = 0; state < 4; ++state) {
        EXPECT_EQ(skin->GetMenuFont(0, 2, state), (SMenuFont{u"", u"", 0, false, 0}));
        EXPECT_EQ(skin->GetMenuFont(8, 0, state).colour, 0u);
    }
    // Styles that nothing fills keep the record's defaults.
    EXPECT_EQ(skin->GetMenuFont(4, 0, 0), (SMenuFont{u"Arial", u"Arial", 16, false, 0}));

    const SRect fallback{7, 7, 7, 7};
    EXPECT_EQ(skin->GetMenuMargins(0, 1, fallback), (SRect{2, 1, 3, 4}));
    EXPECT_EQ(skin->GetMenuMargins(0, 2, fallback), (SRect{4, 4, 4, 4}));
    EXPECT_EQ(skin->GetMenuMargins(0, 3, fallback), (SRect{0, 0, 0, 9}));
    EXPECT_EQ(skin->GetMenuMargins(0, 4, fallback), fallback);
    EXPECT_EQ(skin->GetMenuMargins(9, 2, fallback), (SRect{5, 5, 5, 5}));
    EXPECT_EQ(skin->GetMenuMargins(6, 3, fallback), fallback);

    // Icon sizes: height falls back to 4, width to 2; only id 0 reads them.
    EXPECT_EQ(skin->GetMenuIconSize(2), (SSize{40, 4}));
    EXPECT_EQ(skin->GetMenuIconSize(7), (SSize{2, 8}));
    EXPECT_EQ(skin->GetMenuIconSize(10), (SSize{2, 4}));
    EXPECT_EQ(skin->GetMenuIconSize(0), (SSize{32, 32}));
    EXPECT_EQ(skin->GetMenuIconSize(6), (SSize{24, 24}));

    // The horizontal menu keeps its whole element.
    const TiXmlElement* kept = skin->GetMenuElement(3);
    ASSERT_TRUE(kept);
    EXPECT_STREQ(kept->Value(), "mainmenuhorizontal");
    ASSERT_TRUE(kept->FirstChildElement("iconsizes"));
    EXPECT_FALSE(skin->GetMenuElement(0));
    EXPECT_EQ(skin->GetMenuFont(3, 0, 2).colour, 0xFF030201u);
}

// Damaged descriptions end in the reader's own exception or in a skin, never in a crash.
TEST_F(SkinInfoTest, RandomlyDamagedDescriptionsFailCleanly) {
    std::ifstream in(KILNSRC_FUZZ_CORPUS "/full-skin.xml", std::ios::binary);
    const std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(original.empty());
    const fs::path folder = m_root / "damaged";
    writeSkin(folder, original);
    ASSERT_TRUE(load(folder));
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    int read = 0;
    int failed = 0;
    for (int round = 0; round < 300; ++round) {
        std::string damaged = original;
        const int changes = 1 + int(next() % 4);
        for (int i = 0; i < changes; ++i) {
            const size_t at = next() % damaged.size();
            switch (next() % 3) {
            case 0:
                damaged[at] = char(next() & 0xFF);
                break;
            case 1:
                damaged.erase(at, 1 + next() % 16);
                break;
            default:
                damaged.insert(at, damaged.substr(next() % damaged.size(), 1 + next() % 24));
                break;
            }
            if (damaged.empty())
                damaged = "<";
        }
        writeFile(folder / "skin.xml", damaged);
        try {
            load(folder);
            ++read;
        } catch (const CSkinManagerException& error) {
            EXPECT_EQ(error.GetKind(), 3);
            ++failed;
        }
    }
    EXPECT_GT(read, 0);
    EXPECT_GT(failed, 0);
}

} // namespace
