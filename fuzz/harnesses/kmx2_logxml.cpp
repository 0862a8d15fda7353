#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "kmx2/common/CLogManager.h"

#include "tessel/CException.h"

using namespace tessel;

// Log entries in XML as slave processes send them; damaged ones are logged as text.
TAVISTREL_FUZZ_TARGET(kmx2_logxml) {
    try {
        P<kmx2::common::CLogManager> log = make<kmx2::common::CLogManager>(u"log");
        log->logXml(0, fuzz::textOf(data, size));
        log->getLogText();
    } catch (const CException&) {
    }
}
