#include "vlm_lang/CLanguageFile.h"

#include "tessel/CURI.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "vlm_lang/CResourceFile.h"

namespace vlm_lang {

CLanguageFile::CLanguageFile(const tessel::IURI& uri) : m_uri(tessel::make<tessel::CURI>(uri)) {
    CResourceFile file;
    file.readHeader(tessel::getPathes()->toNativePath(uri, false));
    m_author = file.getAuthor();
    m_applicationText1 = file.getApplicationText1();
    m_applicationText2 = file.getApplicationText2();
    const tessel::String tag = tessel::toTerminatedWChar(file.getLanguageTag());
    m_language.find(reinterpret_cast<const char16_t*>(tag->getData()), SLanguage::byTag);
    m_languageName = tessel::String(u"");
    if (m_language.languageName)
        m_languageName = tessel::String(m_language.languageName);
    m_countryName = tessel::String(u"");
    if (m_language.countryName)
        m_countryName = tessel::String(m_language.countryName);
    m_languageDisplayText = file.getLanguageText();
    m_countryDisplayText = file.getCountryText();
    m_comment = file.getComment();
}

} // namespace vlm_lang
