#include "SkinTestSupport.h"

#include "tessel/CObject.h"
#include "tessel/ILogManager.h"
#include "tessel/IString.h"

using namespace kiln;
using namespace kilntest;

namespace {

// An application whose message boxes and main menu the tests see.
class RecordingApp : public CKilnApp {
public:
    int MessageBox(const CString& text, unsigned style) override {
        messages.push_back(text);
        styles.push_back(style);
        return IDOK;
    }
    CMainMenuController* GetMainMenuController() override { return withMenu ? &menu : nullptr; }

    std::vector<CString> messages;
    std::vector<unsigned> styles;
    CMainMenuController menu;
    bool withMenu = false;
};

class CollectingLog : public tessel::CObject, public virtual tessel::ILog {
public:
    void setFormat(const tessel::String&, const tessel::String&) override {}
    void setLevel(int32_t) override {}
    int32_t getLevel() override { return 0; }
    void log(int32_t level, const tessel::String& component, const tessel::String& message, int64_t) override {
        entries.push_back(std::to_string(level) + " " + ToUtf8(ToCString(component)) + " " +
                          ToUtf8(ToCString(message)));
    }
    std::vector<std::string> entries;
};

class KilnAppTest : public SkinTest {
protected:
    RecordingApp& useRecordingApp() {
        const CString folder = m_app->GetProgramFolder();
        m_app.reset();
        auto* app = new RecordingApp();
        m_app.reset(app);
        app->SetProgramFolder(folder);
        return *app;
    }
};

TEST_F(KilnAppTest, FoldersFollowTheProgramAndUserDataFolders) {
    EXPECT_EQ(GetApp(), m_app.get());
    const CString program = folderText(m_root / "program");
    EXPECT_EQ(m_app->GetPath(7, 4), program + u"skins/default/");
    EXPECT_EQ(m_app->GetPath(14, 4), program + u"skins/");
    EXPECT_EQ(m_app->GetPath(7, 18), folderText(userSkins()));
    EXPECT_EQ(m_app->GetPath(7, 19), program + u"skins/default/default/userskintemplate/userskin.info");
    EXPECT_EQ(m_app->GetPath(0, 6), u"");
}

TEST_F(KilnAppTest, ProfileValuesRoundTripThroughTheRegistryStore) {
    EXPECT_EQ(m_app->GetProfileString(u"Skin", u"Guid", u"none"), u"none");
    EXPECT_EQ(m_app->GetProfileInt(u"General", u"AppearanceLimit", -1), -1);
    EXPECT_TRUE(m_app->WriteProfileString(u"Skin", u"Selected", u"Gr\u00FCn"));
    EXPECT_TRUE(m_app->WriteProfileInt(u"General", u"AppearanceLimit", 7));
    EXPECT_EQ(m_app->GetProfileString(u"skin", u"selected", u""), u"Gr\u00FCn");
    EXPECT_EQ(m_app->GetProfileInt(u"General", u"AppearanceLimit", -1), 7);
    // A value of the other type gives the default.
    EXPECT_EQ(m_app->GetProfileInt(u"Skin", u"Selected", 3), 3);
    EXPECT_EQ(m_app->GetProfileString(u"General", u"AppearanceLimit", u"d"), u"d");
    // Where the sqlite3 program finds them: HKEY_CURRENT_USER\Software\Velmora\tavistrel\Skin.
    const std::string path = run({"sqlite3", registryPath().string(),
                                  "with recursive up(id, name, parent) as (select id, name, parent from keys where "
                                  "name = 'Skin' union all select k.id, k.name, k.parent from keys k join up on "
                                  "k.id = up.parent) select group_concat(name, '/') from (select name from up "
                                  "order by id);"});
    EXPECT_EQ(path, "HKEY_CURRENT_USER/Software/Velmora/tavistrel/Skin\n");
}

TEST_F(KilnAppTest, ReportKeepsOrderAndCopiesToTheLog) {
    tessel::P<CollectingLog> log = tessel::make<CollectingLog>();
    tessel::getLogManager()->addLog("kiln::report", log.get());
    report().addTextW(u"first");
    report().addError("second");
    report().addErrorW(u"third");
    tessel::getLogManager()->removeLog("kiln::report", log.get());
    const std::vector<CXmlReport::Entry> entries = report().GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, u"first");
    EXPECT_EQ(entries[1].kind, CXmlReport::EntryKind::Error);
    EXPECT_LE(entries[0].time, entries[2].time);
    EXPECT_EQ(log->entries,
              (std::vector<std::string>{"1 kiln::report first", "3 kiln::report second", "3 kiln::report third"}));
}

TEST_F(KilnAppTest, EmptySkinListShowsTheNoSkinsMessage) {
    RecordingApp& app = useRecordingApp();
    CSkinManager::SetSelectionDlgFactory(nullptr);
    CSkinManager manager;
    EXPECT_FALSE(manager.ChooseSkin(true, true, false, false));
    EXPECT_FALSE(manager.ChooseSkinAfterDownload(u"x"));
    EXPECT_EQ(app.messages, (std::vector<CString>(2, u"No Skins found. Please reinstall the program.")));
    EXPECT_EQ(app.styles, (std::vector<unsigned>(2, CKilnApp::MB_ICONINFORMATION)));
}

TEST_F(KilnAppTest, MainMenuTypeIsReportedAtStart) {
    RecordingApp& app = useRecordingApp();
    writeSkin(programSkins() / "default", skinXml("Default", "{D}"));
    {
        CSkinManager manager;
        manager.Init();
        EXPECT_FALSE(report().HasText(u"Selected Main Menu type: Vertical"));
    }
    app.withMenu = true;
    {
        CSkinManager manager;
        manager.Init();
        EXPECT_TRUE(report().HasText(u"Selected Main Menu type: Vertical"));
    }
    app.menu.SetHorizontalMenuShown(true);
    CSkinManager manager;
    manager.Init();
    EXPECT_TRUE(report().HasText(u"Selected Main Menu type: Carousel"));
}

TEST_F(KilnAppTest, SplitPathAndResolveImageFile) {
    CString folder, name;
    SplitPath(u"a\\b/c.png", folder, name);
    EXPECT_EQ(folder, u"a\\b/");
    EXPECT_EQ(name, u"c.png");
    SplitPath(u"plain", folder, name);
    EXPECT_EQ(folder, u"");
    EXPECT_EQ(name, u"plain");

    const fs::path images = m_root / "images";
    writeFile(images / "one.png", imageMagickPng());
    writeFile(images / "two.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
    const CString base = folderText(images);
    EXPECT_EQ(resolveImageFile(base + u"one"), base + u"one.png");
    EXPECT_EQ(resolveImageFile(base + u"one.jng"), base + u"one.png");
    EXPECT_EQ(resolveImageFile(base + u"two.png"), base + u"two.svg");
    EXPECT_EQ(resolveImageFile(base + u"three"), base + u"three");
    // A stored "\" reads as "/".
    std::string backslashed = ToUtf8(base) + "one.png";
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    EXPECT_TRUE(FileExists(ToCString(backslashed)));
    EXPECT_TRUE(loadSkinImage(ToCString(backslashed)));
    EXPECT_FALSE(loadSkinImage(base + u"three.png"));
    EXPECT_FALSE(loadSkinImage(base));
}

} // namespace
