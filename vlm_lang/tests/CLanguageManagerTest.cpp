#include "LangTestSupport.h"

#include "tessel/CException.h"
#include "vlm_lang/CLanguageManager.h"
#include "vlm_lang/languageConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace vlm_lang;
using namespace langtest;

namespace {

const std::string ERROR_PREFIX = "3 vlm_lang::manager: ";

std::string fileName(const tessel::P<tessel::IURI>& uri) {
    return std::filesystem::path(utf8(uri->getPath())).filename().string();
}

class RecordingListener : public tessel::CObject, public virtual ILanguageManagerListener {
public:
    RecordingListener(std::string name, std::vector<std::string>& calls) : m_name(std::move(name)), m_calls(calls) {}
    void languageChanged(const SLanguage& language) override {
        m_calls.push_back(m_name + " " + utf8(language.toString()));
    }

private:
    std::string m_name;
    std::vector<std::string>& m_calls;
};

} // namespace

TEST(CLanguagePackTest, FileNames) {
    TempFolder folder;
    const std::string base = utf8(folder.uri()->toString());
    EXPECT_EQ(base + "common-de-DE.vlmlang",
              utf8(CLanguagePack(*folder.uri(), u"common").getFileURI(LANGUAGE_DE_DE)->toString()));
    EXPECT_EQ("common-de-DE.vlmlang", fileName(CLanguagePack(*folder.uri(), u"common-").getFileURI(LANGUAGE_DE_DE)));
    EXPECT_EQ("common-de.vlmlang",
              fileName(CLanguagePack(*folder.uri(), u"common").getFileURI(SLanguage(u"de", SLanguage::byLanguageCode2))));
    EXPECT_EQ("common-.vlmlang", fileName(CLanguagePack(*folder.uri(), u"common").getFileURI(LANGUAGE_DEFAULT)));
    // A name with a space stays one file name inside the folder.
    EXPECT_EQ("my pack-es-ES.vlmlang", fileName(CLanguagePack(*folder.uri(), u"my pack").getFileURI(LANGUAGE_ES_ES)));
}

TEST(CLanguageManagerTest, SettingALanguageFillsTheLocalizer) {
    TempFolder folder;
    folder.write("load-de-DE.vlmlang", packFile(u"de-DE", {{u"load.open", u"\u00d6ffnen", u"Open (de alt)"},
                                                           {u"load.only-de", u"nur deutsch", u"only (alt)"}}));
    folder.write("load-en-US.vlmlang",
                 packFile(u"en-US", {{u"load.open", u"Open (second)", u"Open"}, {u"load.close", u"x", u"Close"}}));
    folder.write("load-en-GB.vlmlang", packFile(u"en-GB", {{u"load.open", u"Open (GB)", u"Open (GB alt)"}}));
    Journal journal(LOG_COMPONENT);
    std::vector<std::string> calls;
    auto manager = tessel::make<CLanguageManager>();
    manager->loadLanguagePack(*folder.uri(), u"load");
    manager->addListener(tessel::make<RecordingListener>("first", calls).get());
    manager->addListener(tessel::make<RecordingListener>("second", calls).get());
    EXPECT_TRUE(manager->getLanguage() == LANGUAGE_DEFAULT);

    EXPECT_TRUE(manager->setLanguage(LANGUAGE_DE_DE));
    EXPECT_EQ("\xc3\x96" "ffnen", translated(u"load.open"));
    EXPECT_EQ("nur deutsch", translated(u"load.only-de"));
    EXPECT_TRUE(manager->getLanguage() == LANGUAGE_DE_DE);

    // en-US takes the alternative texts; keys the new pack lacks keep their old text.
    EXPECT_TRUE(manager->setLanguage(LANGUAGE_EN_US));
    EXPECT_EQ("Open", translated(u"load.open"));
    EXPECT_EQ("Close", translated(u"load.close"));
    EXPECT_EQ("nur deutsch", translated(u"load.only-de"));
    EXPECT_TRUE(manager->setLanguage(LANGUAGE_EN_GB));
    EXPECT_EQ("Open (GB)", translated(u"load.open"));

    // No pack for the language: nothing changes and nothing but the change is logged.
    EXPECT_TRUE(manager->setLanguage(LANGUAGE_UK_UA));
    EXPECT_EQ("Open (GB)", translated(u"load.open"));
    journal.detach();
    EXPECT_EQ((std::vector<std::string>{"1 vlm_lang::manager: Setting Language: de-DE",
                                        "1 vlm_lang::manager: Setting Language: en-US",
                                        "1 vlm_lang::manager: Setting Language: en-GB",
                                        "1 vlm_lang::manager: Setting Language: uk-UA"}),
              journal.entries);
    EXPECT_EQ((std::vector<std::string>{"first de-DE", "second de-DE", "first en-US", "second en-US", "first en-GB",
                                        "second en-GB", "first uk-UA", "second uk-UA"}),
              calls);
    EXPECT_EQ(3u, manager->getLoadedKeys().size());
    EXPECT_TRUE(manager->getLoadedKeys().count(u"load.close"));
}

TEST(CLanguageManagerTest, DamagedAndMissingPacks) {
    TempFolder folder;
    const std::string damaged = folder.write("bad-de-DE.vlmlang", "not a resource file at all");
    folder.write("wrong-de-DE.vlmlang", chunkFile(langChunk(u"de-DE"), "URESFILX"));
    Journal journal(LOG_COMPONENT);
    CLanguagePack bad(*folder.uri(), u"bad");
    CLanguagePack wrong(*folder.uri(), u"wrong");
    CLanguagePack none(*folder.uri(), u"none");
    EXPECT_EQ(0, none.loadLanguage(LANGUAGE_DE_DE));
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(0, bad.loadLanguage(LANGUAGE_DE_DE));
    EXPECT_EQ(0, wrong.loadLanguage(LANGUAGE_DE_DE));
    journal.detach();
    ASSERT_EQ(2u, journal.entries.size());
    EXPECT_EQ(ERROR_PREFIX + "error while loading '" + damaged + "'", journal.entries[0]);
    EXPECT_EQ(ERROR_PREFIX + "error while loading '" + folder.file("wrong-de-DE.vlmlang") + "'", journal.entries[1]);
}

TEST(CLanguageManagerTest, FolderListing) {
    TempFolder folder;
    folder.write("list-de-DE.vlmlang", packFile(u"de-DE", {{u"k", u"v", u"w"}}, u"Anna"));
    folder.write("list-fil-PH.vlmlang", packFile(u"fil-PH", {{u"k", u"v", u"w"}}));
    folder.write("list-xx.vlmlang", packFile(u"de-DE", {}).substr(0, 30));
    folder.write("other-de-DE.vlmlang", packFile(u"de-DE", {}));
    std::filesystem::create_directory(folder.file("list-folder.vlmlang"));
    Journal journal(LOG_COMPONENT);
    auto manager = tessel::make<CLanguageManager>();
    manager->loadLanguagePack(*folder.uri(), u"list");
    EXPECT_EQ(0, manager->getLanguageCount(u"unknown"));
    EXPECT_EQ(2, manager->getLanguageCount(u"LIST"));
    // The folder is scanned once.
    EXPECT_EQ(2, manager->getLanguageCount(u"list"));
    journal.detach();
    EXPECT_EQ((std::vector<std::string>{ERROR_PREFIX + "error while loading '" + folder.file("list-xx.vlmlang") + "'"}),
              journal.entries);
    EXPECT_FALSE(manager->getLanguageFile(u"list", 2));
    EXPECT_FALSE(manager->getLanguageFile(u"list", -1));
    EXPECT_FALSE(manager->getLanguageFile(u"unknown", 0));

    std::vector<std::string> seen;
    for (int32_t i = 0; i < 2; ++i) {
        tessel::P<CLanguageFile> file = manager->getLanguageFile(u"list", i);
        ASSERT_TRUE(file);
        seen.push_back(utf8(file->getLanguage().toString()) + " " + utf8(file->getLanguageName()) + " / " +
                       utf8(file->getCountryName()) + " / " + utf8(file->getAuthor()) + " / " +
                       utf8(file->getLanguageDisplayText()) + " / " + utf8(file->getCountryDisplayText()) + " / " +
                       utf8(file->getComment()) + " / " + utf8(file->getApplicationText1()) + " " +
                       utf8(file->getApplicationText2()) + " / " + fileName(file->getURI()));
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ((std::vector<std::string>{
                  "de-DE German / Germany / Anna / Deutsch / Deutschland / a comment / app 1.0 / list-de-DE.vlmlang",
                  "fil-PH Filipino; Pilipino / Philippines / someone / Deutsch / Deutschland / a comment / app 1.0 / "
                  "list-fil-PH.vlmlang"}),
              seen);
}

TEST(CLanguageManagerTest, RegisteredFamilies) {
    TempFolder first;
    TempFolder second;
    first.write("common-de-DE.vlmlang", packFile(u"de-DE", {{u"fam.a", u"first folder", u""}}));
    second.write("common-de-DE.vlmlang", packFile(u"de-DE", {{u"fam.a", u"second folder", u""}}));
    second.write("graphics-de-DE.vlmlang", packFile(u"de-DE", {{u"fam.b", u"graphics", u""}}, u"Ben"));
    auto manager = tessel::make<CLanguageManager>();
    manager->loadLanguagePack(*first.uri(), u"common");
    manager->loadLanguagePack(*second.uri(), u"Common");
    manager->loadLanguagePack(*second.uri(), u"graphics");
    manager->setLanguage(LANGUAGE_DE_DE);
    EXPECT_EQ("first folder", translated(u"fam.a"));
    EXPECT_EQ("graphics", translated(u"fam.b"));

    auto files = manager->getCurrentLanguageFiles();
    ASSERT_EQ(2u, files.size());
    EXPECT_EQ("someone", utf8(files[0]->getAuthor()));
    EXPECT_EQ("Ben", utf8(files[1]->getAuthor()));
    EXPECT_THROW(manager->getLanguageFiles(LANGUAGE_ES_ES), tessel::CException);
}

TEST(CLanguageManagerTest, SystemLanguage) {
    struct Case {
        const char* lang;
        const char* result;
        const char* line;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "de-DE", "System Language ID: de-DE"},
        {"de_AT@euro", "de-AT", "System Language ID: de-AT"},
        {"C", "en-US", "could not detect systemm language"},
        {"POSIX", "en-US", "could not detect systemm language"},
        {nullptr, "en-US", "could not detect systemm language"},
        {"sr_Latn_RS.UTF-8", "en-US", "could not detect systemm language"},
    };
    auto manager = tessel::make<CLanguageManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "unset");
        Environment environment;
        environment.set("LC_ALL", nullptr);
        environment.set("LC_MESSAGES", nullptr);
        environment.set("LANG", c.lang);
        Journal journal(LOG_COMPONENT);
        SLanguage language = manager->detectSystemLanguage();
        journal.detach();
        EXPECT_TRUE(language.isValid());
        EXPECT_EQ(c.result, utf8(language.toString()));
        const std::string dashes = "1 vlm_lang::manager: " + std::string(26, '-');
        EXPECT_EQ((std::vector<std::string>{dashes, "1 vlm_lang::manager: Getting system language ID", dashes,
                                            std::string("1 vlm_lang::manager: ") + c.line}),
                  journal.entries);
    }
}

TEST(CLanguageManagerTest, OneManagerPerProcess) {
    EXPECT_EQ(getLanguageManager().get(), getLanguageManager().get());
    EXPECT_TRUE(getLanguageManager()->getLanguage() == LANGUAGE_DEFAULT);
}
