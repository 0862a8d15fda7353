#pragma once

#include "kmx2/common/ILogManager.h"
#include "tessel/CObject.h"
#include "tessel/P.h"

namespace kmx2::common {

// Sends every media log entry at once to the process-wide base log, its level translated
// (media 0 error .. 3 debug to base 3 ERROR .. 0 DEBUG). Keeps nothing.
class CKmxToTesselLogManager : public tessel::CObject, public virtual ILogManager {
public:
    void setLogLevel(int32_t level) override;
    int32_t getLogLevel() override;
    void logElement(int32_t level, const TiXmlElement* element) override;
    void logText(int32_t level, const tessel::String& text) override;
    void logException(int32_t level, const tessel::CException& exception) override;
    // One base entry per line; the text is not parsed.
    void logXml(int32_t level, const tessel::String& xml) override;
    tessel::String getLogText() override;
    void clear() override;

    static int32_t toBaseLevel(int32_t mediaLevel);
    static int32_t toMediaLevel(int32_t baseLevel);
};

// The process's one bridge, from the global object factory.
tessel::P<CKmxToTesselLogManager>& getKmxToTesselLogManager();

} // namespace kmx2::common
