#include "SkinTestSupport.h"

#include "kilnsrc/CSkinManagerException.h"

#include <sys/stat.h>
#include <tinyxml.h>

using namespace kiln;
using namespace kilntest;

namespace {

// The selection dialog's stand-in: records what it was given and answers as told.
struct FakeDialogLog {
    int created = 0;
    int shown = 0;
    bool managementButtons = false;
    bool openDownloadPage = false;
    CString preselect;
};

class FakeSelectionDlg : public ISkinSelectionDlg {
public:
    FakeSelectionDlg(FakeDialogLog& log, int result, CString choice) : m_log(log), m_result(result), m_choice(choice) {
        ++m_log.created;
    }
    bool SetSkinList(CSkinArray* skins, bool managementButtons, bool, bool) override {
        m_log.managementButtons = managementButtons;
        return skins && skins->GetCount() > 0;
    }
    void SetPreselect(const CString& text) override { m_log.preselect = text; }
    void SetOpenDownloadPage(bool open) override { m_log.openDownloadPage = open; }
    int DoModal() override {
        ++m_log.shown;
        return m_result;
    }
    CString GetSelectedGuid() const override { return m_choice; }

private:
    FakeDialogLog& m_log;
    int m_result;
    CString m_choice;
};

class SkinManagerTest : public SkinTest {
protected:
    void useDialog(int result, const CString& choice) {
        CSkinManager::SetSelectionDlgFactory([this, result, choice](IUserSkinManager*, wxWindow*) {
            return std::make_unique<FakeSelectionDlg>(m_dialog, result, choice);
        });
    }
    // The program's default skin, Blue, and one user package.
    void installThreeSkins() {
        writeSkin(programSkins() / "default", skinXml("Default", "{D0000000-0000-0000-0000-000000000000}"));
        writeSkin(programSkins() / "Blue", skinXml("Blue", "{B0000000-0000-0000-0000-000000000000}"));
        writeSkin(userSkins() / "userskin_1" / "default",
                  skinXml("Mine", "{C0000000-0000-0000-0000-000000000000}",
                          "<vendor name=\"Velmora\"/><usercolor value=\"120\"/>"));
    }
    std::vector<CString> names(const CSkinManager& manager) {
        std::vector<CString> result;
        for (int i = 0; i < manager.GetSkins()->GetCount(); ++i)
            result.push_back(manager.GetSkins()->GetAt(i)->GetName());
        return result;
    }

    FakeDialogLog m_dialog;
};

TEST_F(SkinManagerTest, InitListsDefaultProgramAndUserSkinsInOrder) {
    installThreeSkins();
    // A program folder named Default in another case is still the default skin, read once.
    fs::rename(programSkins() / "default", programSkins() / "Default");
    // Folders without skin.xml are passed over.
    fs::create_directories(programSkins() / "Empty");
    writeSkin(programSkins() / "Gr\xC3\xBCn", skinXml("Gr\xC3\xBCn", "{A1000000-0000-0000-0000-000000000000}"));
    CSkinManager manager;
    useDialog(CKilnApp::IDOK, u"{b0000000-0000-0000-0000-000000000000}");
    manager.Init();
    EXPECT_EQ(names(manager), (std::vector<CString>{u"Default", u"Blue", u"Gr\u00FCn", u"Mine"}));
    EXPECT_TRUE(manager.AreSkinsLoaded());
    EXPECT_EQ(manager.GetSkins()->GetAt(2)->GetFolder(), ToCString((programSkins() / "Gr\xC3\xBCn").string() + "/"));
    const tessel::P<CSkinInfo> user = manager.GetSkins()->GetAt(3);
    EXPECT_EQ(user->GetOrigin(), 1);
    EXPECT_EQ(user->GetColour(), 12);
    EXPECT_EQ(manager.GetProgramSkinFolder(), folderText(programSkins() / "Default"));
    EXPECT_EQ(manager.GetProgramSkinImagesFolder(), folderText(programSkins() / "Default" / "images"));
    // First start: the dialog chose Blue, which is used at once and stored.
    EXPECT_EQ(m_dialog.shown, 1);
    EXPECT_FALSE(m_dialog.managementButtons);
    EXPECT_EQ(manager.GetCurrentSkinFolder(), folderText(programSkins() / "Blue"));
    EXPECT_EQ(manager.GetCurrentSkinXmlPath(), (programSkins() / "Blue" / "skin.xml").string());
    EXPECT_EQ(storedSkinValue("Guid"), "{b0000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(storedSkinValue("Selected"), "Blue");
    EXPECT_TRUE(report().HasText(u"adding Skin: Mine guid: {C0000000-0000-0000-0000-000000000000}"));
    EXPECT_TRUE(report().HasText(u"skin found: Mine Color: 12"));
}

TEST_F(SkinManagerTest, DuplicatedGuidsAndBrokenPackagesAreSkipped) {
    installThreeSkins();
    writeSkin(programSkins() / "Copy", skinXml("Copy", "{b0000000-0000-0000-0000-000000000000}"));
    // A package without "default/" is skipped; another package reads every sub-folder.
    writeSkin(userSkins() / "userskin_0" / "other", skinXml("Orphan", "{E0000000-0000-0000-0000-000000000000}"));
    writeSkin(userSkins() / "userskin_2" / "default", skinXml("Second", "{F0000000-0000-0000-0000-000000000000}"));
    writeSkin(userSkins() / "userskin_2" / "extra", skinXml("Extra", "{F1000000-0000-0000-0000-000000000000}"));
    CSkinManager manager;
    manager.Init();
    EXPECT_EQ(names(manager), (std::vector<CString>{u"Default", u"Blue", u"Mine", u"Second", u"Extra"}));
    EXPECT_TRUE(report().HasText(u"duplicated skin id found - skin not loaded: " + folderText(programSkins() / "Copy") +
                                 u" guid: {b0000000-0000-0000-0000-000000000000}"));
    EXPECT_EQ(manager.GetSkins()->GetAt(3)->GetOrigin(), 2);
}

TEST_F(SkinManagerTest, NoProgramDefaultSkinMeansNoSkins) {
    writeSkin(programSkins() / "Blue", skinXml("Blue", "{B}"));
    writeSkin(userSkins() / "userskin_1" / "default", skinXml("Mine", "{C}"));
    CSkinManager manager;
    try {
        manager.Init();
        FAIL() << "Init found skins";
    } catch (const CSkinManagerException& error) {
        EXPECT_EQ(error.GetKind(), 1);
        EXPECT_EQ(error.GetKindName(), u"NoSkinsFound");
    }
    EXPECT_TRUE(report().HasText(u"<error class=\"CSkinManagerException\" component=\"skinmanager\" "
                                 u"type=\"DefaultSkinNotInstalled\"></error>"));
    EXPECT_EQ(manager.GetSkins()->GetCount(), 0);
}

TEST_F(SkinManagerTest, UserSkinTemplateIsReadOrLeftEmpty) {
    installThreeSkins();
    const fs::path templateFile = programSkins() / "default" / "userskintemplate" / "userskin.info";
    writeFile(templateFile, "<userskin><filelist><file name=\"bg.png\" location=\"default/images/\" usage=\"3\"/>"
                            "<file name=\"menu.png\" location=\"default/images/\" usage=\"4\"/></filelist></userskin>");
    expectXmllintAccepts(templateFile);
    {
        CSkinManager manager;
        manager.Init();
        tessel::P<CUserSkinTemplate> loaded = manager.GetUserSkinTemplate();
        ASSERT_TRUE(loaded->IsValid());
        EXPECT_EQ(loaded->GetCount(), 2);
        EXPECT_EQ(loaded->GetEntry(1).name, u"menu.png");
        EXPECT_EQ(loaded->GetEntry(1).usage, 4);
        EXPECT_EQ(loaded->GetEntry(7).name, u"bg.png");
        EXPECT_EQ(loaded->GetFolder(), folderText(templateFile.parent_path()));
        m_app->SetSkinManager(&manager);
        EXPECT_EQ(m_app->GetUserSkinTemplate().get(), loaded.get());
        m_app->SetSkinManager(nullptr);
    }
    writeFile(templateFile, "<userskin><filelist>");
    CSkinManager manager;
    manager.Init();
    EXPECT_FALSE(manager.GetUserSkinTemplate()->IsValid());
    EXPECT_EQ(manager.GetUserSkinTemplate()->GetCount(), 0);
}

TEST_F(SkinManagerTest, StoredChoiceIsRestoredWithoutDialog) {
    installThreeSkins();
    m_app->WriteProfileString(u"Skin", u"Guid", u"{c0000000-0000-0000-0000-000000000000}");
    useDialog(CKilnApp::IDOK, u"{B0000000-0000-0000-0000-000000000000}");
    m_app->SetProgramFolder(m_app->GetProgramFolder());
    CSkinManager manager;
    manager.Init();
    EXPECT_EQ(m_dialog.created, 0);
    EXPECT_EQ(manager.GetSkins()->GetCurrentGuid(), u"{c0000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(manager.GetCurrentSkin()->GetName(), u"Mine");
    EXPECT_TRUE(report().HasText(u"selecting skin: Mine Color: 12 guid: {C0000000-0000-0000-0000-000000000000}"));
}

TEST_F(SkinManagerTest, GoneStoredChoiceFallsBackAndAsksTheDialog) {
    installThreeSkins();
    m_app->WriteProfileString(u"Skin", u"Guid", u"{99999999-0000-0000-0000-000000000000}");
    m_app->WriteProfileString(u"Skin", u"Selected", u"Gone");
    useDialog(CKilnApp::IDCANCEL, u"");
    CSkinManager manager;
    manager.Init();
    EXPECT_EQ(m_dialog.shown, 1);
    EXPECT_EQ(manager.GetCurrentSkin()->GetName(), u"Default");
    for (const char* entry : {"Guid", "Selected", "Path"})
        EXPECT_EQ(storedSkinValue(entry), "") << entry;
}

TEST_F(SkinManagerTest, OneSkinIsStoredWithoutDialog) {
    writeSkin(programSkins() / "default", skinXml("Only", "{A0000000-0000-0000-0000-000000000000}"));
    useDialog(CKilnApp::IDOK, u"{A0000000-0000-0000-0000-000000000000}");
    CSkinManager manager;
    manager.Init();
    EXPECT_EQ(m_dialog.shown, 0);
    EXPECT_EQ(storedSkinValue("Guid"), "{A0000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(storedSkinValue("Selected"), "Only");
    // Later choices show the dialog and take effect at the next start.
    EXPECT_FALSE(manager.ChooseSkin(true, true, false, true));
    EXPECT_EQ(m_dialog.shown, 1);
    EXPECT_TRUE(m_dialog.managementButtons);
    EXPECT_TRUE(m_dialog.openDownloadPage);
}

TEST_F(SkinManagerTest, LaterChoicesSelectForTheNextStart) {
    installThreeSkins();
    m_app->WriteProfileString(u"Skin", u"Guid", u"{D0000000-0000-0000-0000-000000000000}");
    CSkinManager manager;
    manager.Init();
    useDialog(CKilnApp::IDOK, u"{d0000000-0000-0000-0000-000000000000}");
    EXPECT_FALSE(manager.ChooseSkin(true, true, false, false));
    useDialog(CKilnApp::IDOK, u"{C0000000-0000-0000-0000-000000000000}");
    EXPECT_TRUE(manager.ChooseSkin(true, true, false, false));
    EXPECT_EQ(manager.GetCurrentSkin()->GetName(), u"Default");
    EXPECT_EQ(manager.GetSkins()->GetSkinState(u"{C0000000-0000-0000-0000-000000000000}"),
              CSkinArray::SkinStateSelected);
    EXPECT_EQ(storedSkinValue("Selected"), "Mine");
    useDialog(CKilnApp::IDOK, u"{B0000000-0000-0000-0000-000000000000}");
    EXPECT_TRUE(manager.ChooseSkinAfterDownload(u"Blue"));
    EXPECT_EQ(m_dialog.preselect, u"Blue");
    EXPECT_EQ(storedSkinValue("Guid"), "{B0000000-0000-0000-0000-000000000000}");
}

TEST_F(SkinManagerTest, GettersAnswerForTheCurrentSkin) {
    writeSkin(programSkins() / "default",
              skinXml("Default", "{D}",
                      "<mainbgimage position=\"5\"/><titlebar><colors><stepdefinitions overlap=\"2\">"
                      "<margins bottom=\"3\"/></stepdefinitions></colors></titlebar>"
                      "<animations><animation name=\"a\" framerate=\"12\"/></animations>"
                      "<mainmenu><margins><interitem t=\"1\"/></margins></mainmenu>"));
    CSkinManager manager;
    manager.Init();
    EXPECT_EQ(manager.GetMainBgPosition(), 5);
    EXPECT_EQ(manager.GetStepOverlap(), 2);
    EXPECT_EQ(manager.GetStepMargins(), (SRect{0, 0, 0, 3}));
    EXPECT_EQ(manager.GetAnimationSettings(u"a")->framerate, 12);
    EXPECT_EQ(manager.GetTitleBarColour(1), 0xFFFFFFu);
    const SRect caller{9, 9, 9, 9};
    for (int kind : {0, 7, -1})
        EXPECT_EQ(manager.GetMenuMargins(0, kind, caller), (SRect{4, 4, 4, 4})) << kind;
    EXPECT_EQ(manager.GetMenuMargins(0, 3, caller), (SRect{0, 1, 0, 0}));
    EXPECT_EQ(manager.GetMenuMargins(1, 4, caller), caller);
    EXPECT_EQ(manager.GetMenuMargins(6, 3, caller), caller);
    EXPECT_EQ(manager.GetMenuMargins(0, 1, caller), (SRect{4, 4, 4, 4}));
    EXPECT_EQ(manager.GetMenuIconSize(2), (SSize{5, 2}));
}

TEST_F(SkinManagerTest, DamagedSkinXmlAfterStartGivesNoDocument) {
    writeSkin(programSkins() / "default", skinXml("Default", "{D}", "", " version=\"18\""));
    CSkinManager manager;
    manager.Init();
    int version = 0;
    std::unique_ptr<TiXmlDocument> document(manager.LoadCurrentSkinXml(version));
    ASSERT_TRUE(document);
    EXPECT_EQ(version, 18);

    const fs::path path = programSkins() / "default" / "skin.xml";
    writeFile(path, "<skin version=\"18\">\n  <name text=\"Default\"/>\n  <guid value=\"{D}\">\n</skin>\n");
    // xmllint finds the mismatched tag on line 4, as TinyXML must.
    bool ok = true;
    run({"xmllint", "--noout", path.string()}, &ok);
    EXPECT_FALSE(ok);
    version = 0;
    EXPECT_EQ(manager.LoadCurrentSkinXml(version), nullptr);
    EXPECT_EQ(version, -1);
    const std::vector<CXmlReport::Entry> entries = report().GetEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().kind, CXmlReport::EntryKind::Error);
    EXPECT_EQ(entries.back().text, u"XML Parse Error, document " + ToCString(path.string()) + u", line 4.");

    fs::remove(path);
    EXPECT_EQ(manager.LoadCurrentSkinXml(version), nullptr);
    EXPECT_EQ(report().GetEntries().back().text,
              u"XML Parse Error, document " + ToCString(path.string()) + u", line ?.");
}

TEST_F(SkinManagerTest, DeletingUserSkinsRemovesTheirFolders) {
    installThreeSkins();
    writeSkin(userSkins() / "userskin_2" / "default", skinXml("Second", "{F0000000-0000-0000-0000-000000000000}"));
    m_app->WriteProfileString(u"Skin", u"Guid", u"{D0000000-0000-0000-0000-000000000000}");
    CSkinManager manager;
    manager.Init();
    ASSERT_EQ(manager.GetSkins()->GetCount(), 4);
    const fs::path mine = userSkins() / "userskin_1" / "default";
    EXPECT_FALSE(manager.DeleteSkin(u"{B0000000-0000-0000-0000-000000000000}"));
    EXPECT_FALSE(manager.DeleteSkin(u"{D0000000-0000-0000-0000-000000000000}"));
    EXPECT_FALSE(manager.DeleteSkin(u""));
    EXPECT_TRUE(manager.DeleteSkin(u"{c0000000-0000-0000-0000-000000000000}"));
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(userSkins() / "userskin_2" / "default"));
    EXPECT_EQ(names(manager), (std::vector<CString>{u"Default", u"Blue", u"Second"}));
    EXPECT_TRUE(report().HasText(u"deleting skin: Mine Color: 12guid: {C0000000-0000-0000-0000-000000000000}"));
}

TEST_F(SkinManagerTest, AnUnremovableSkinFolderKeepsItsEntry) {
    installThreeSkins();
    m_app->WriteProfileString(u"Skin", u"Guid", u"{D0000000-0000-0000-0000-000000000000}");
    CSkinManager manager;
    manager.Init();
    const fs::path package = userSkins() / "userskin_1";
    const fs::path pinned = package / "default" / "skin.xml";
    // A user cannot remove entries of a read-only folder; the superuser only immutable files.
    bool ok = false;
    if (::geteuid() == 0)
        run({"chattr", "+i", pinned.string()}, &ok);
    else
        ok = ::chmod(package.c_str(), 0555) == 0;
    if (!ok)
        GTEST_SKIP() << "no way to make a folder unremovable here";
    const bool deleted = manager.DeleteSkin(u"{C0000000-0000-0000-0000-000000000000}");
    if (::geteuid() == 0)
        run({"chattr", "-i", pinned.string()});
    else
        ::chmod(package.c_str(), 0755);
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(fs::exists(package / "default"));
    EXPECT_EQ(manager.GetSkins()->GetCount(), 3);
    EXPECT_EQ(manager.GetSkins()->GetSkinState(u"{C0000000-0000-0000-0000-000000000000}"),
              CSkinArray::SkinStateDeletable);
    EXPECT_EQ(report().GetEntries().back().kind, CXmlReport::EntryKind::Error);
}

// A user package whose skin folder is a link: deleting the skin never reaches through it.
TEST_F(SkinManagerTest, DeletingALinkedSkinFolderLeavesItsTarget) {
    installThreeSkins();
    const fs::path outside = m_root / "outside";
    writeSkin(outside, skinXml("Linked", "{E0000000-0000-0000-0000-000000000000}"));
    fs::create_directories(userSkins() / "userskin_9");
    fs::create_directory_symlink(outside, userSkins() / "userskin_9" / "default");
    m_app->WriteProfileString(u"Skin", u"Guid", u"{D0000000-0000-0000-0000-000000000000}");
    CSkinManager manager;
    manager.Init();
    ASSERT_EQ(manager.GetSkins()->GetCount(), 4);
    EXPECT_FALSE(manager.DeleteSkin(u"{E0000000-0000-0000-0000-000000000000}"));
    EXPECT_TRUE(fs::exists(outside / "skin.xml"));
    EXPECT_TRUE(fs::exists(outside / "thumbnail.png"));
    EXPECT_EQ(manager.GetSkins()->GetCount(), 4);
}

} // namespace
