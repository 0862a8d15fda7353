#pragma once

#include "tessel/IBase.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class CException;

// A log sink. Levels are 0 DEBUG, 1 INFO, 2 WARNING, 3 ERROR; any other value filters
// as a number and prints as "UNKNOWN". Times are milliseconds since 1900-01-01 UTC, -1
// meaning now.
class ILog : public virtual IBase {
public:
    // A sink with one format for everything ignores the component.
    virtual void setFormat(const String& component, const String& format) = 0;
    // The lowest level the sink passes on.
    virtual void setLevel(int32_t level) = 0;
    virtual int32_t getLevel() = 0;
    virtual void log(int32_t level, const String& component, const String& message, int64_t time) = 0;
    // These call `log` with the level and time -1, so an override of `log` sees them all.
    virtual void debug(const String& component, const String& message);
    virtual void info(const String& component, const String& message);
    virtual void warning(const String& component, const String& message);
    virtual void error(const String& component, const String& message);
    // Logs the exception's message at level 3.
    virtual void error(const String& component, const CException& exception);
};

} // namespace tessel
