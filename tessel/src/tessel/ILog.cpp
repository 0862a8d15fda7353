#include "tessel/ILog.h"

#include "tessel/CException.h"

namespace tessel {

void ILog::debug(const String& component, const String& message) {
    log(0, component, message, -1);
}

void ILog::info(const String& component, const String& message) {
    log(1, component, message, -1);
}

void ILog::warning(const String& component, const String& message) {
    log(2, component, message, -1);
}

void ILog::error(const String& component, const String& message) {
    log(3, component, message, -1);
}

void ILog::error(const String& component, const CException& exception) {
    log(3, component, exception.getMessage(), -1);
}

} // namespace tessel
