#pragma once

#include "tessel/String.h"

namespace tessel {

class CException;

// ERROR entries of the process-wide log manager: one with a text, one that carries an
// exception (its message is what the sinks show).
void logError(const String& component, const String& text);
void logException(const String& component, const CException& exception);

} // namespace tessel
