#pragma once

#include "tessel/CObject.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "vlm_lang/CLanguageFile.h"
#include "vlm_lang/SLanguage.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vlm_lang {

// One family of language pack files: "<prefix>-<tag>.vlmlang" in one folder.
class CLanguagePack : public tessel::CObject {
public:
    // The folder URI is cloned; it should end with "/".
    CLanguagePack(const tessel::IURI& folder, const tessel::String& prefix);

    const tessel::String& getPrefix() const { return m_prefix; }
    // The pack file for the language (doubled dashes collapsed: prefixes common and
    // common- both give common-de-DE.vlmlang).
    tessel::P<tessel::IURI> getFileURI(const SLanguage& language) const;
    // Puts the file's texts into the process-wide string localizer (for en-US the
    // entries' alternative texts). 1 when loaded; 0 when there is no such file (silently)
    // or it cannot be read (logged). The keys set are added to `loadedKeys` when given.
    int32_t loadLanguage(const SLanguage& language, std::set<std::u16string>* loadedKeys = nullptr);

    // The pack files in the folder; the folder is scanned while the list is empty.
    int32_t getFileCount();
    // Null for an index outside the list.
    tessel::P<CLanguageFile> getFile(int32_t index);
    void scanFolder();

private:
    tessel::P<tessel::IURI> m_folder;
    tessel::String m_prefix;
    std::vector<tessel::P<CLanguageFile>> m_files;
};

} // namespace vlm_lang
