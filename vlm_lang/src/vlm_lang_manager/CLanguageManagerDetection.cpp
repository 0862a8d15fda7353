// The detection of the system language; a program that is told its language leaves
// this file out.
#include "vlm_lang/CLanguageManager.h"

#include "tessel/CException.h"
#include "tessel/CStringFormat.h"
#include "tessel/ILogManager.h"
#include "tessel/logError.h"
#include "vlm_lang/languageConstants.h"

#include <exception>

namespace vlm_lang {

SLanguage CLanguageManager::detectSystemLanguage() {
    SLanguage result = LANGUAGE_EN_US;
    try {
        tessel::P<tessel::ILogManager> log = tessel::getLogManager();
        log->info(LOG_COMPONENT, u"--------------------------");
        log->info(LOG_COMPONENT, u"Getting system language ID");
        log->info(LOG_COMPONENT, u"--------------------------");
        result = getUserLocaleLanguage();
        if (!result.isValid()) {
            log->info(LOG_COMPONENT, u"could not detect systemm language");
            result = LANGUAGE_EN_US;
        } else {
            tessel::CStringFormat message(u"System Language ID: %s");
            message.pushString(result.toString());
            log->info(LOG_COMPONENT, message.getString());
        }
    } catch (const std::exception& e) {
        tessel::logException(LOG_COMPONENT, tessel::CException(tessel::String(e.what())));
    } catch (...) {
        tessel::logError(LOG_COMPONENT, u"An unknown an error occurred while detecting the system language");
    }
    return result;
}

} // namespace vlm_lang
