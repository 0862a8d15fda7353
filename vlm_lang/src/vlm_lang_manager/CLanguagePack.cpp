#include "vlm_lang/CLanguagePack.h"

#include "logLoadError.h"

#include "tessel/CException.h"
#include "tessel/CStringFormat.h"
#include "tessel/CURI.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/ISystem.h"
#include "tessel/logError.h"
#include "tessel/stringConv.h"
#include "vlm_lang/CLanguageManager.h"
#include "vlm_lang/CResourceFile.h"
#include "vlm_lang/languageConstants.h"

namespace vlm_lang {

namespace {

tessel::String fromText(const CResourceFile::Text& text) {
    if (!text)
        return tessel::String(u"");
    return tessel::fromWChar(text->c_str(), static_cast<int32_t>(text->size()));
}

} // namespace

void logLoadError(const tessel::IURI& uri) {
    tessel::CStringFormat message(u"error while loading '%s'");
    message.pushString(tessel::getPathes()->toNativePath(uri, true));
    tessel::logException(LOG_COMPONENT, tessel::CError(message.getString()));
}

CLanguagePack::CLanguagePack(const tessel::IURI& folder, const tessel::String& prefix)
    : m_folder(tessel::make<tessel::CURI>(folder)), m_prefix(prefix) {}

tessel::P<tessel::IURI> CLanguagePack::getFileURI(const SLanguage& language) const {
    tessel::CStringFormat format(u"%s-%s.vlmlang");
    format.pushString(m_prefix).pushString(language.toString());
    const tessel::String name = tessel::String::replaceAll(format.getString(), u"--", u"-");
    // The name is a path segment, escaped as one, not URI text.
    tessel::CURI reference(tessel::String(), name, tessel::String(), tessel::String(), tessel::String(),
                           tessel::String(), tessel::String());
    return tessel::make<tessel::CURI>(*m_folder, reference);
}

int32_t CLanguagePack::loadLanguage(const SLanguage& language, std::set<std::u16string>* loadedKeys) {
    tessel::P<tessel::IURI> uri = getFileURI(language);
    if (!tessel::getSystem()->exists(uri.get()))
        return 0;
    try {
        CResourceFile file;
        file.readAll(tessel::getPathes()->toNativePath(*uri, false));
        const bool english = language == LANGUAGE_EN_US;
        tessel::P<tessel::IStringLocalizer> localizer = tessel::getStringLocalizer();
        CResourceFile::CCursor cursor(file);
        while (cursor.next()) {
            const CResourceFile::SEntry& entry = cursor.getEntry();
            if (!entry.key)
                continue;
            localizer->setTranslation(fromText(entry.key), fromText(english ? entry.alternative : entry.text));
            if (loadedKeys)
                loadedKeys->insert(*entry.key);
        }
    } catch (...) {
        logLoadError(*uri);
        return 0;
    }
    return 1;
}

} // namespace vlm_lang
