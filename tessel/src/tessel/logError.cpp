#include "tessel/logError.h"

#include "tessel/CException.h"
#include "tessel/ILogManager.h"

namespace tessel {

void logError(const String& component, const String& text) {
    getLogManager()->error(component, text);
}

void logException(const String& component, const CException& exception) {
    getLogManager()->error(component, exception);
}

} // namespace tessel
