// The listing of pack files for the language dialogs and problem reports; a program
// without them leaves this file out.
#include "vlm_lang/CLanguageManager.h"

namespace vlm_lang {

std::vector<tessel::P<CLanguageFile>> CLanguageManager::getLanguageFiles(const SLanguage& language) {
    std::vector<tessel::P<CLanguageFile>> files;
    for (auto& [key, pack] : m_packs)
        files.push_back(tessel::make<CLanguageFile>(*pack->getFileURI(language)));
    return files;
}

std::vector<tessel::P<CLanguageFile>> CLanguageManager::getCurrentLanguageFiles() {
    return getLanguageFiles(m_language);
}

int32_t CLanguageManager::getLanguageCount(const tessel::String& prefix) {
    CLanguagePack* pack = findPack(prefix);
    return pack ? pack->getFileCount() : 0;
}

tessel::P<CLanguageFile> CLanguageManager::getLanguageFile(const tessel::String& prefix, int32_t index) {
    CLanguagePack* pack = findPack(prefix);
    if (!pack || index < 0 || index >= pack->getFileCount())
        return nullptr;
    return pack->getFile(index);
}

} // namespace vlm_lang
