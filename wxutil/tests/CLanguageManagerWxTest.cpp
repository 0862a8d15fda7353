#include "LangTestSupport.h"

#include "tessel/IStringLocalizer.h"
#include "vlm_lang/CLanguageManager.h"
#include "wxutil/languages.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/translation.h>
#include <wx/xrc/xmlres.h>

#include <clocale>
#include <string>
#include <vector>

using namespace langtest;

namespace {

std::string utf8Of(const wxString& text) {
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}

// Texts of our own, so that catalogs of wx itself cannot answer for the packs.
const char* const OPEN_DE = "\xc3\x96" "ffnen (Paket)";

// One pack family for the whole program: the first folder registered for a prefix stays.
const TempFolder& packFolder() {
    static TempFolder folder;
    static bool written = false;
    if (!written) {
        folder.write("wxtest-de-DE.vlmlang",
                     packFile(u"de-DE", {{u"id:Open", u"\u00d6ffnen (Paket)", u"Open"},
                                         {u"id:&Save", u"&Speichern (Paket)", u"&Save"},
                                         {u"wx.keyed", u"Schl\u00fcsseltext", u"keyed text"}}));
        folder.write("wxtest-es-ES.vlmlang", packFile(u"es-ES", {{u"id:Open", u"Abrir (paquete)", u"Open"}}));
        vlm_lang::getLanguageManager()->loadLanguagePack(*folder.uri(), u"wxtest");
        written = true;
    }
    return folder;
}

// Keeps what wx would have shown.
class RecordingLog : public wxLog {
public:
    std::vector<std::string> messages;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { messages.push_back(utf8Of(text)); }
};

} // namespace

TEST(IniWXLanguageManagerTest, RegistersOnce) {
    // This unit's static initialisation was the program's only one.
    EXPECT_TRUE(s_wxLanguageManagerRegistered);
    EXPECT_FALSE(IniWXLanguageManager::_init());
    EXPECT_FALSE(IniWXLanguageManager::_init());
}

TEST(WxLanguageManagerTest, WxNames) {
    using wxutil::CLanguageManager;
    EXPECT_EQ("de_DE", utf8Of(CLanguageManager::toWxName(vlm_lang::LANGUAGE_DE_DE)));
    EXPECT_EQ("de", utf8Of(CLanguageManager::toWxName(vlm_lang::SLanguage(u"de", vlm_lang::SLanguage::byLanguageCode2))));
    EXPECT_EQ("fil_PH", utf8Of(CLanguageManager::toWxName(vlm_lang::SLanguage(u"fil-PH", vlm_lang::SLanguage::byTag))));
    EXPECT_EQ("", utf8Of(CLanguageManager::toWxName(vlm_lang::LANGUAGE_DEFAULT)));
}

TEST(WxLanguageManagerTest, LookupsAreCachedUntilTheNextChange) {
    tessel::P<wxutil::CLanguageManager> manager = wxutil::getWxLanguageManager();
    tessel::getStringLocalizer()->setTranslation(u"id:cache.key", u"cached text");
    const wxString* first = manager->getTranslation(tessel::String(u"cache.key"));
    EXPECT_EQ(first, manager->getTranslation(tessel::String(u"cache.key")));
    EXPECT_EQ(first, manager->getTranslation(wxString("cache.key")));
    EXPECT_EQ("cached text", utf8Of(*first));
    const char16_t* wide = manager->getText(u"cache.key");
    EXPECT_EQ(wide, manager->getText(u"cache.key"));
    EXPECT_EQ(std::u16string(u"cached text"), wide);
    // A key without translation gives the key itself.
    EXPECT_EQ(std::u16string(u"no such key"), manager->getText(u"no such key"));
    // The cache holds the text until the language changes.
    tessel::getStringLocalizer()->setTranslation(u"id:cache.key", u"changed text");
    EXPECT_EQ("cached text", utf8Of(*manager->getTranslation(tessel::String(u"cache.key"))));
    manager->setCurrentlanguageID(vlm_lang::LANGUAGE_EN_GB);
    EXPECT_EQ("changed text", utf8Of(*manager->getTranslation(tessel::String(u"cache.key"))));
}

TEST(WxLanguageManagerTest, GermanReachesWxAndXrc) {
    const TempFolder& folder = packFolder();
    ASSERT_TRUE(vlm_lang::getLanguageManager()->setLanguage(vlm_lang::LANGUAGE_DE_DE));
    tessel::P<wxutil::CLanguageManager> manager = wxutil::getWxLanguageManager();
    EXPECT_TRUE(manager->getLanguage() == vlm_lang::LANGUAGE_DE_DE);

    ASSERT_TRUE(wxGetLocale());
    EXPECT_EQ(wxutil::CLanguageManager::CUSTOM_WX_LANGUAGE, wxGetLocale()->GetLanguage());
    EXPECT_EQ("de_DE", utf8Of(wxGetLocale()->GetCanonicalName()));
    EXPECT_STREQ("C", std::setlocale(LC_NUMERIC, nullptr));

    EXPECT_EQ(OPEN_DE, utf8Of(wxGetTranslation("Open")));
    EXPECT_EQ("&Speichern (Paket)", utf8Of(wxGetTranslation("&Save")));
    EXPECT_EQ("Not in any pack", utf8Of(wxGetTranslation("Not in any pack")));
    EXPECT_EQ(OPEN_DE, utf8Of(*manager->getTranslation(tessel::String(u"Open"))));

    wxString keyed;
    getTranslatedWxString(keyed, u"wx.keyed", u"default");
    EXPECT_EQ("Schl\xc3\xbc" "sseltext", utf8Of(keyed));
    getTranslatedWxString(keyed, u"wx.missing", u"default");
    EXPECT_EQ("default", utf8Of(keyed));

    // wxWidgets translates the labels of a layout it loads.
    const std::string xrc = folder.write("dialog.xrc", R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDialog" name="test_dialog">
    <title>Open</title>
    <object class="wxButton" name="open_button"><label>Open</label></object>
  </object>
</resource>
)");
    wxXmlResource::Get()->InitAllHandlers();
    ASSERT_TRUE(wxXmlResource::Get()->Load(wxString::FromUTF8(xrc.c_str())));
    wxDialog* dialog = wxXmlResource::Get()->LoadDialog(nullptr, "test_dialog");
    ASSERT_TRUE(dialog);
    wxButton* button = XRCCTRL(*dialog, "open_button", wxButton);
    ASSERT_TRUE(button);
    EXPECT_EQ(OPEN_DE, utf8Of(button->GetLabel()));
    EXPECT_EQ(OPEN_DE, utf8Of(dialog->GetTitle()));
    dialog->Destroy();
    wxXmlResource::Get()->Unload(wxString::FromUTF8(xrc.c_str()));

    // The next language replaces the locale's language and the catalog.
    ASSERT_TRUE(vlm_lang::getLanguageManager()->setLanguage(vlm_lang::LANGUAGE_ES_ES));
    EXPECT_EQ("es_ES", utf8Of(wxGetLocale()->GetCanonicalName()));
    EXPECT_EQ("Abrir (paquete)", utf8Of(wxGetTranslation("Open")));
    EXPECT_EQ("Abrir (paquete)", utf8Of(*manager->getTranslation(tessel::String(u"Open"))));
}

TEST(WxLanguageManagerTest, UnknownWxLanguageShowsNoMessage) {
    auto* recorder = new RecordingLog;
    wxLog* previous = wxLog::SetActiveTarget(recorder);
    const bool enabled = wxLog::EnableLogging(true);
    // Zaza has no two-letter code and wx has no language of that name.
    vlm_lang::SLanguage zaza(u"zza", vlm_lang::SLanguage::byLanguageCode3);
    ASSERT_TRUE(zaza.isValid());
    wxutil::getWxLanguageManager()->setCurrentlanguageID(zaza);
    wxLog::FlushActive();
    wxLog::EnableLogging(enabled);
    wxLog::SetActiveTarget(previous);
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front();
    delete recorder;
    EXPECT_TRUE(wxutil::getWxLanguageManager()->getLanguage() == zaza);
    EXPECT_STREQ("C", std::setlocale(LC_NUMERIC, nullptr));
}
