#pragma once

#include "tessel/CObject.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "vlm_lang/SLanguage.h"

namespace vlm_lang {

// The header of one language pack file, read completely when the object is made.
class CLanguageFile : public tessel::CObject {
public:
    // Throws what reading the file throws (missing file, damaged or foreign content).
    explicit CLanguageFile(const tessel::IURI& uri);

    tessel::P<tessel::IURI> getURI() const { return m_uri; }
    tessel::String getAuthor() const { return m_author; }
    tessel::String getApplicationText1() const { return m_applicationText1; }
    tessel::String getApplicationText2() const { return m_applicationText2; }
    SLanguage getLanguage() const { return m_language; }
    // English names from the built-in tables.
    tessel::String getLanguageName() const { return m_languageName; }
    tessel::String getCountryName() const { return m_countryName; }
    // The pack's own texts for its language and country.
    tessel::String getLanguageDisplayText() const { return m_languageDisplayText; }
    tessel::String getCountryDisplayText() const { return m_countryDisplayText; }
    tessel::String getComment() const { return m_comment; }

private:
    tessel::P<tessel::IURI> m_uri;
    tessel::String m_author;
    tessel::String m_applicationText1;
    tessel::String m_applicationText2;
    SLanguage m_language;
    tessel::String m_languageName;
    tessel::String m_countryName;
    tessel::String m_languageDisplayText;
    tessel::String m_countryDisplayText;
    tessel::String m_comment;
};

} // namespace vlm_lang
