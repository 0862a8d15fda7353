#pragma once

#include "tessel/IBase.h"
#include "vlm_lang/SLanguage.h"

namespace vlm_lang {

// Follows the language changes of the language manager.
class ILanguageManagerListener : public virtual tessel::IBase {
public:
    virtual void languageChanged(const SLanguage& language) = 0;
};

} // namespace vlm_lang
