#include "wxutil/CLanguageManager.h"

#include "tessel/CGlobalObjFactory.h"
#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/stringConv.h"
#include "tessel/wx/toWxString.h"
#include "vlm_lang/CLanguageManager.h"
#include "vlm_lang/trace.h"

#include <wx/log.h>

#include <atomic>
#include <clocale>
#include <string>

namespace wxutil {

namespace {

tessel::String fromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return tessel::fromUTF8(utf8.data(), static_cast<int32_t>(utf8.length()));
}

std::u16string wideOf(const tessel::String& text) {
    const tessel::String wide = tessel::toWChar(text);
    return std::u16string(reinterpret_cast<const char16_t*>(wide->getData()),
                          static_cast<size_t>(wide->getByteLength()) / 2);
}

} // namespace

bool CLanguageManager::SKeyLess::operator()(const tessel::String& a, const tessel::String& b) const {
    return a->compare(b) < 0;
}

CLanguageManager::CLanguageManager() = default;

CLanguageManager::~CLanguageManager() = default;

const CLanguageManager::SCached& CLanguageManager::lookup(const tessel::String& key) {
    const tessel::String cacheKey = tessel::String::concat("id:", key);
    wxCriticalSectionLocker locker(m_lock);
    auto found = m_cache.find(cacheKey);
    if (found != m_cache.end())
        return found->second;
    const tessel::String text = tessel::getStringLocalizer()->translate(cacheKey, key);
    SCached cached{tessel::toWxString(text), wideOf(text)};
    return m_cache.emplace(cacheKey, std::move(cached)).first->second;
}

const char16_t* CLanguageManager::getText(const tessel::String& key) {
    return lookup(key).wide.c_str();
}

const wxString* CLanguageManager::getTranslation(const tessel::String& key) {
    return &lookup(key).text;
}

const wxString* CLanguageManager::getTranslation(const wxString& key) {
    return getTranslation(fromWx(key));
}

void CLanguageManager::languageChanged(const vlm_lang::SLanguage& language) {
    setCurrentlanguageID(language);
}

wxString CLanguageManager::toWxName(const vlm_lang::SLanguage& language) {
    wxString name = tessel::toWxString(language.toString());
    name.Replace(wxS("-"), wxS("_"));
    const int separator = name.Find('_');
    if (separator != wxNOT_FOUND)
        name = name.Left(separator + 1) + name.Mid(separator + 1).Upper();
    return name;
}

void CLanguageManager::setCurrentlanguageID(const vlm_lang::SLanguage& language) {
#ifdef VLM_LANG_TRACE
    const std::u16string traceText = u"wxutil::CLanguageManager::setCurrentlanguageID to " + wideOf(language.toString());
    VLM_LANG_TRACE_HERE(traceText.c_str());
#endif
    {
        wxCriticalSectionLocker locker(m_lock);
        m_cache.clear();
        m_language = language;
    }
    const wxString name = toWxName(language);
    const wxLanguageInfo* found = wxLocale::FindLanguageInfo(name);
    const int number = found ? found->Language : wxLANGUAGE_DEFAULT;

    m_locale = nullptr;
    m_locale = tessel::make<CLocale>();

    if (const wxLanguageInfo* info = wxLocale::GetLanguageInfo(number)) {
        wxLanguageInfo custom = *info;
        custom.Language = CUSTOM_WX_LANGUAGE;
        custom.LayoutDirection = wxLayout_LeftToRight;
        // wx finds the first entry of a number, so a later change must overwrite the
        // entry of the earlier one instead of adding another behind it.
        if (const wxLanguageInfo* registered = wxLocale::GetLanguageInfo(CUSTOM_WX_LANGUAGE))
            *const_cast<wxLanguageInfo*>(registered) = custom;
        else
            wxLocale::AddLanguage(custom);
    }

    const bool logging = wxLog::EnableLogging(false);
    m_locale->Init(CUSTOM_WX_LANGUAGE, wxLOCALE_LOAD_DEFAULT);
    // The locale's catalogs come from the packs; the loader goes on the translations the
    // new locale installed.
    if (wxTranslations* translations = wxTranslations::Get()) {
        translations->SetLoader(new CCatalogLoader(name));
        translations->SetLanguage(name);
        translations->AddStdCatalog();
    }
    wxLog::EnableLogging(logging);
    // Number text stays locale-independent.
    std::setlocale(LC_NUMERIC, "C");
    VLM_LANG_TRACE_HERE(nullptr);
}

tessel::P<CLanguageManager>& getWxLanguageManager() {
    static char key;
    return tessel::CGlobalObjFactory::access<CLanguageManager>(&key, &tessel::createDefault<CLanguageManager>);
}

} // namespace wxutil

bool IniWXLanguageManager::_init() {
    static std::atomic<bool> registered{false};
    VLM_LANG_TRACE_HERE(u"IniWXLanguageManager::_init");
    if (registered.exchange(true))
        return false;
    VLM_LANG_TRACE_HERE(u"IniWXLanguageManager::_init initialize");
    tessel::P<wxutil::CLanguageManager> manager = wxutil::getWxLanguageManager();
    vlm_lang::getLanguageManager()->addListener(manager.get());
    return true;
}

void getTranslatedWxString(wxString& text, const tessel::String& key, const tessel::String& defaultText) {
    text = tessel::toWxString(tessel::getStringLocalizer()->translate(key, defaultText));
}
