#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "vlm_lang/ILanguageManagerListener.h"
#include "vlm_lang/SLanguage.h"

#include <wx/intl.h>
#include <wx/string.h>
#include <wx/thread.h>
#include <wx/arrstr.h>
#include <wx/translation.h>

#include <map>
#include <string>

namespace wxutil {

// A wx locale that is also a counted object.
class CLocale : public wxLocale, public tessel::CObject {
public:
    CLocale() = default;
};

// The wx side of the languages: translations of "id:" keys for wx code and for
// wxWidgets itself, served from the process-wide string localizer, and the wx locale
// kept in step with the language manager, which it follows as a listener.
class CLanguageManager : public tessel::CObject, public virtual vlm_lang::ILanguageManagerListener {
public:
    // The number of the wx language registered for the current language.
    static constexpr int CUSTOM_WX_LANGUAGE = 9999999;

    CLanguageManager();
    ~CLanguageManager() override;

    // The translation of "id:" + key, or the key itself without one. The text stays at its
    // place until the next language change.
    const char16_t* getText(const tessel::String& key);
    const wxString* getTranslation(const tessel::String& key);
    const wxString* getTranslation(const wxString& key);

    // Empties the cache and makes a new wx locale for the language.
    void setCurrentlanguageID(const vlm_lang::SLanguage& language);
    void languageChanged(const vlm_lang::SLanguage& language) override;

    vlm_lang::SLanguage getLanguage() const { return m_language; }
    // The language's wx name: de-DE gives de_DE, de gives de.
    static wxString toWxName(const vlm_lang::SLanguage& language);

private:
    struct SCached {
        wxString text;
        std::u16string wide;
    };
    struct SKeyLess {
        bool operator()(const tessel::String& a, const tessel::String& b) const;
    };

    const SCached& lookup(const tessel::String& key);

    tessel::P<CLocale> m_locale;
    std::map<tessel::String, SCached, SKeyLess> m_cache;
    wxCriticalSection m_lock;
    vlm_lang::SLanguage m_language;
};

// The process-wide wx language manager, made on first use.
tessel::P<CLanguageManager>& getWxLanguageManager();

// Serves wxWidgets' catalog requests from the language manager: every domain gets one
// catalog of the "id:" texts that the language packs loaded.
class CCatalogLoader : public wxTranslationsLoader {
public:
    // The wx name of the language the catalogs are offered for.
    explicit CCatalogLoader(const wxString& language);

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override;
    wxArrayString GetAvailableTranslations(const wxString& domain) const override;

private:
    wxString m_language;
};

// wx catalogs cannot be asked through a virtual lookup, so the catalog is made from an
// in-memory message-object image: msgid is a key without "id:", msgstr its translation.
class CCatalog {
public:
    static wxMsgCatalog* create(const wxString& domain);
};

} // namespace wxutil

// Registers the wx language manager as a listener of the language manager, once per
// process: true the first time, false afterwards.
class IniWXLanguageManager {
public:
    static bool _init();
};

// The string localizer's text for the key, or the default text, as a wxString.
void getTranslatedWxString(wxString& text, const tessel::String& key, const tessel::String& defaultText);
