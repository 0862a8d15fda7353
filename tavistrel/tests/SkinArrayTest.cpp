#include "SkinTestSupport.h"

using namespace kiln;
using namespace kilntest;

namespace {

class SkinArrayTest : public SkinTest {
protected:
    tessel::P<CSkinInfo> skin(const std::string& name, const std::string& guid, int origin) {
        const fs::path folder = m_root / "skins" / name;
        fs::create_directories(folder);
        tessel::P<CSkinInfo> info =
            tessel::make<CSkinInfo>(folderText(folder), folderText(folder / "images"), CString(), ToCString(name), 4,
                                    std::string(), origin, origin != 0);
        info->SetGuid(ToCString(guid));
        return info;
    }

    tessel::P<CSkinArray> m_skins = tessel::make<CSkinArray>();
};

TEST_F(SkinArrayTest, GuidsCompareWithoutCase) {
    EXPECT_TRUE(m_skins->Add(skin("A", "{AAAA}", 0)));
    EXPECT_FALSE(m_skins->Add(skin("A2", "{aaaa}", 1)));
    EXPECT_EQ(m_skins->GetCount(), 1);
    EXPECT_EQ(m_skins->FindIndex(u"{aAaA}"), 0);
    EXPECT_EQ(m_skins->GetSkin(u"{aaaa}")->GetName(), u"A");
    EXPECT_FALSE(m_skins->GetAt(1));
    EXPECT_FALSE(m_skins->GetAt(-1));

    // The empty guid is never found, but Contains has no special case for it.
    EXPECT_TRUE(m_skins->Add(skin("Empty", "", 1)));
    EXPECT_EQ(m_skins->FindIndex(u""), -1);
    EXPECT_FALSE(m_skins->GetSkin(u""));
    EXPECT_EQ(m_skins->GetSkinState(u""), CSkinArray::SkinStateUnknown);
    EXPECT_FALSE(m_skins->DeleteSkin(u""));
    EXPECT_TRUE(m_skins->Contains(u""));
    EXPECT_FALSE(m_skins->Contains(u"{BBBB}"));
}

TEST_F(SkinArrayTest, RestoreKeepsTheStoredTextOrFallsBackToTheFirstSkin) {
    m_skins->Add(skin("A", "{AAAA}", 0));
    m_skins->Add(skin("B", "{BBBB}", 1));
    m_app->WriteProfileString(u"Skin", u"Guid", u"{bbbb}");
    m_skins->RestoreCurrentSkin();
    EXPECT_EQ(m_skins->GetCurrentGuid(), u"{bbbb}");
    EXPECT_EQ(m_skins->GetCurrentSkin()->GetName(), u"B");

    CSkinArray::StoreSelection(u"Gone", u"/somewhere/", u"{GONE}");
    m_skins->RestoreCurrentSkin();
    EXPECT_EQ(m_skins->GetCurrentGuid(), u"{AAAA}");
    for (const char* entry : {"Guid", "Selected", "Path"})
        EXPECT_EQ(storedSkinValue(entry), "") << entry;

    tessel::P<CSkinArray> empty = tessel::make<CSkinArray>();
    empty->SetCurrentGuid(u"{X}");
    empty->RestoreCurrentSkin();
    EXPECT_EQ(empty->GetCurrentGuid(), u"");
    EXPECT_FALSE(empty->GetFirstProgramSkin());
}

TEST_F(SkinArrayTest, SelectingMarksCurrentAndChosenAndStoresTheChoice) {
    m_skins->Add(skin("Program", "{P}", 0));
    m_skins->Add(skin("Current", "{C}", 1));
    m_skins->Add(skin("Chosen", "{S}", 2));
    m_skins->Add(skin("Other", "{O}", 1));
    m_skins->SetCurrentGuid(u"{C}");
    m_skins->SelectSkin(u"{s}");
    EXPECT_EQ(m_skins->GetCurrentGuid(), u"{C}");
    EXPECT_EQ(m_skins->GetSkinState(u"{c}"), CSkinArray::SkinStateCurrent);
    EXPECT_EQ(m_skins->GetSkinState(u"{S}"), CSkinArray::SkinStateSelected);
    EXPECT_EQ(m_skins->GetSkinState(u"{P}"), CSkinArray::SkinStateProgramSkin);
    EXPECT_EQ(m_skins->GetSkinState(u"{O}"), CSkinArray::SkinStateDeletable);
    EXPECT_EQ(m_skins->GetSkinState(u"{X}"), CSkinArray::SkinStateUnknown);
    EXPECT_FALSE(m_skins->DeleteSkin(u"{C}"));
    EXPECT_FALSE(m_skins->DeleteSkin(u"{S}"));
    EXPECT_FALSE(m_skins->DeleteSkin(u"{P}"));
    EXPECT_EQ(m_skins->GetCount(), 4);
    // What the sqlite3 program reads back from the registry store.
    EXPECT_EQ(storedSkinValue("Selected"), "Chosen");
    EXPECT_EQ(storedSkinValue("Path"), "");
    EXPECT_EQ(storedSkinValue("Guid"), "{s}");
    EXPECT_EQ(CSkinArray::ReadStoredSkinGuid(), u"{s}");
    EXPECT_TRUE(report().HasText(u"selecting skin: Chosen - Color: 4"));
    EXPECT_EQ(m_skins->GetFirstProgramSkin()->GetName(), u"Program");
}

TEST_F(SkinArrayTest, DeletingTheSecondOfThreeKeepsTheOrder) {
    m_skins->Add(skin("One", "{1}", 1));
    m_skins->Add(skin("Two", "{2}", 2));
    m_skins->Add(skin("Three", "{3}", 1));
    const fs::path folder = m_root / "skins" / "Two";
    writeFile(folder / "images" / "x.png", imageMagickPng());
    EXPECT_TRUE(m_skins->DeleteSkin(u"{2}"));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(m_root / "skins" / "One"));
    ASSERT_EQ(m_skins->GetCount(), 2);
    EXPECT_EQ(m_skins->GetAt(0)->GetName(), u"One");
    EXPECT_EQ(m_skins->GetAt(1)->GetName(), u"Three");
    EXPECT_TRUE(report().HasText(u"deleting skin: Two Color: 4guid: {2}"));
    // A folder that is gone already is no failure.
    fs::remove_all(m_root / "skins" / "Three");
    EXPECT_TRUE(m_skins->DeleteSkin(u"{3}"));
    EXPECT_EQ(m_skins->GetCount(), 1);
    m_skins->RemoveAll();
    EXPECT_EQ(m_skins->GetCount(), 0);
}

} // namespace
