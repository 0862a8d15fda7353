#pragma once

#include "vlm_lang/SLanguage.h"

namespace vlm_lang {

// The languages the programs name in code, made from their tags.
inline const SLanguage LANGUAGE_DEFAULT;
inline const SLanguage LANGUAGE_DE_DE(u"de-DE", SLanguage::byTag);
inline const SLanguage LANGUAGE_EN_GB(u"en-GB", SLanguage::byTag);
inline const SLanguage LANGUAGE_EN_US(u"en-US", SLanguage::byTag);
inline const SLanguage LANGUAGE_ES_ES(u"es-ES", SLanguage::byTag);
inline const SLanguage LANGUAGE_UK_UA(u"uk-UA", SLanguage::byTag);

} // namespace vlm_lang
