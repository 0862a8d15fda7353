// The folder scan of the language packs; a program without language dialogs leaves
// this file out.
#include "vlm_lang/CLanguagePack.h"

#include "logLoadError.h"

#include "tessel/CStringFormat.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IFileSystemManager.h"

namespace vlm_lang {

void CLanguagePack::scanFolder() {
    tessel::CStringFormat pattern(u"%s*.vlmlang");
    pattern.pushString(m_prefix);
    tessel::P<tessel::IFileObjectCursor> cursor =
        tessel::getFileSystemManager()->createFolderCursor(*m_folder, pattern.getString());
    while (cursor && cursor->next()) {
        if (cursor->isFolder())
            continue;
        tessel::P<tessel::IURI> uri = cursor->getURI();
        try {
            m_files.push_back(tessel::make<CLanguageFile>(*uri));
        } catch (...) {
            logLoadError(*uri);
        }
    }
}

int32_t CLanguagePack::getFileCount() {
    if (m_files.empty())
        scanFolder();
    return static_cast<int32_t>(m_files.size());
}

tessel::P<CLanguageFile> CLanguagePack::getFile(int32_t index) {
    if (m_files.empty())
        scanFolder();
    if (index < 0 || index >= static_cast<int32_t>(m_files.size()))
        return nullptr;
    return m_files[static_cast<size_t>(index)];
}

} // namespace vlm_lang
