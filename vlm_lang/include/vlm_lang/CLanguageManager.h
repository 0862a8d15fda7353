#pragma once

#include "tessel/CObject.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "vlm_lang/CLanguageFile.h"
#include "vlm_lang/CLanguagePack.h"
#include "vlm_lang/ILanguageManagerListener.h"
#include "vlm_lang/SLanguage.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vlm_lang {

// The component under which the language code logs.
inline constexpr char16_t LOG_COMPONENT[] = u"vlm_lang::manager";

// The registered pack families, the current language and the listeners that follow its
// changes. One per process (getLanguageManager); used from the UI thread.
class CLanguageManager : public tessel::CObject {
public:
    CLanguageManager();
    ~CLanguageManager() override;

    // Registers a family of packs; a prefix already registered, in any letter case,
    // keeps its first folder. Nothing is read here.
    void loadLanguagePack(const tessel::IURI& folder, const tessel::String& prefix);
    // Listeners are called first added first and never removed.
    void addListener(ILanguageManagerListener* listener);
    SLanguage getLanguage() const { return m_language; }
    // Makes the language current, loads it from every pack and tells the listeners.
    bool setLanguage(const SLanguage& language);

    // The keys that language changes have put into the string localizer so far.
    const std::set<std::u16string>& getLoadedKeys() const { return m_loadedKeys; }

    // One new header per registered pack for its file of the language; reading errors
    // pass on.
    std::vector<tessel::P<CLanguageFile>> getLanguageFiles(const SLanguage& language);
    std::vector<tessel::P<CLanguageFile>> getCurrentLanguageFiles();
    // The pack files found in the folder of the pack with that prefix (0 without one).
    int32_t getLanguageCount(const tessel::String& prefix);
    // Null without such a pack or for an index outside the list.
    tessel::P<CLanguageFile> getLanguageFile(const tessel::String& prefix, int32_t index);

    // The user's system language; en-US when it cannot be determined.
    SLanguage detectSystemLanguage();

private:
    struct SPrefixLess {
        bool operator()(const tessel::String& a, const tessel::String& b) const;
    };

    CLanguagePack* findPack(const tessel::String& prefix) const;

    std::map<tessel::String, tessel::P<CLanguagePack>, SPrefixLess> m_packs;
    SLanguage m_language;
    std::vector<tessel::P<ILanguageManagerListener>> m_listeners;
    std::set<std::u16string> m_loadedKeys;
};

// The process-wide manager, made on first use.
tessel::P<CLanguageManager>& getLanguageManager();

} // namespace vlm_lang
