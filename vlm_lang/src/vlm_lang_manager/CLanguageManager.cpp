#include "vlm_lang/CLanguageManager.h"

#include "tessel/CGlobalObjFactory.h"
#include "tessel/CStringFormat.h"
#include "tessel/ILogManager.h"
#include "tessel/IString.h"
#include "vlm_lang/trace.h"

namespace vlm_lang {

bool CLanguageManager::SPrefixLess::operator()(const tessel::String& a, const tessel::String& b) const {
    return a->compare(b) < 0;
}

CLanguageManager::CLanguageManager() = default;

CLanguageManager::~CLanguageManager() = default;

void CLanguageManager::loadLanguagePack(const tessel::IURI& folder, const tessel::String& prefix) {
    const tessel::String key = prefix.foldCase();
    if (m_packs.find(key) == m_packs.end())
        m_packs.emplace(key, tessel::make<CLanguagePack>(folder, prefix));
}

void CLanguageManager::addListener(ILanguageManagerListener* listener) {
    m_listeners.push_back(listener);
}

bool CLanguageManager::setLanguage(const SLanguage& language) {
    tessel::CStringFormat message(u"Setting Language: %s");
    message.pushString(language.toString());
    tessel::getLogManager()->info(LOG_COMPONENT, message.getString());
    m_language = language;
    for (auto& [key, pack] : m_packs)
        pack->loadLanguage(language, &m_loadedKeys);
    VLM_LANG_TRACE_HERE(nullptr);
    // A listener may add another while being told; the copy keeps the walk valid.
    const std::vector<tessel::P<ILanguageManagerListener>> listeners = m_listeners;
    for (const auto& listener : listeners)
        listener->languageChanged(language);
    return true;
}

CLanguagePack* CLanguageManager::findPack(const tessel::String& prefix) const {
    auto found = m_packs.find(prefix.foldCase());
    return found == m_packs.end() ? nullptr : found->second.get();
}

tessel::P<CLanguageManager>& getLanguageManager() {
    static char key;
    return tessel::CGlobalObjFactory::access<CLanguageManager>(&key, &tessel::createDefault<CLanguageManager>);
}

} // namespace vlm_lang
