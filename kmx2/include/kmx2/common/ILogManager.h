#pragma once

#include "tessel/IBase.h"
#include "tessel/String.h"

#include <cstdint>
#include <tinyxml.h>

namespace tessel {
class CException;
}

namespace kmx2::common {

// The media framework's log. Levels: 0 error, 1 warning, 2 info, 3 debug; an entry is
// written only when its level is not above the log's level.
class ILogManager : public virtual tessel::IBase {
public:
    virtual void setLogLevel(int32_t level) = 0;
    virtual int32_t getLogLevel() = 0;
    // Logs a copy of the element.
    virtual void logElement(int32_t level, const TiXmlElement* element) = 0;
    virtual void logText(int32_t level, const tessel::String& text) = 0;
    virtual void logException(int32_t level, const tessel::CException& exception) = 0;
    // The text parsed as XML; text that does not parse is logged as plain text.
    virtual void logXml(int32_t level, const tessel::String& xml) = 0;
    virtual tessel::String getLogText() = 0;
    virtual void clear() = 0;
};

} // namespace kmx2::common
