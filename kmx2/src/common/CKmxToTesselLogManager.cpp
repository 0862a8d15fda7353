#include "kmx2/common/CKmxToTesselLogManager.h"

#include "common/xmlText.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/CStringTokenizerEnum.h"
#include "tessel/ILogManager.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

namespace kmx2::common {

using tessel::String;

int32_t CKmxToTesselLogManager::toBaseLevel(int32_t mediaLevel) {
    switch (mediaLevel) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 0;
    default:
        return 3;
    }
}

int32_t CKmxToTesselLogManager::toMediaLevel(int32_t baseLevel) {
    switch (baseLevel) {
    case 0:
        return 3;
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

void CKmxToTesselLogManager::setLogLevel(int32_t) {}

int32_t CKmxToTesselLogManager::getLogLevel() {
    return toMediaLevel(tessel::getLogManager()->getLevel());
}

void CKmxToTesselLogManager::logElement(int32_t level, const TiXmlElement* element) {
    if (!element)
        return;
    const std::string printed = printElement(*element);
    logXml(level, tessel::fromUTF8(printed.data(), int32_t(printed.size())));
}

void CKmxToTesselLogManager::logText(int32_t level, const String& text) {
    tessel::getLogManager()->log(toBaseLevel(level), String(u""), text, -1);
}

void CKmxToTesselLogManager::logException(int32_t, const tessel::CException& exception) {
    tessel::getLogManager()->error(String(u""), exception);
}

void CKmxToTesselLogManager::logXml(int32_t level, const String& xml) {
    tessel::CStringTokenizerEnum lines(xml, u'\n');
    while (lines.hasMoreElements()) {
        String line = lines.next();
        logText(level, line->isNull() ? String(u"") : line);
    }
}

String CKmxToTesselLogManager::getLogText() {
    return String(u"");
}

void CKmxToTesselLogManager::clear() {}

tessel::P<CKmxToTesselLogManager>& getKmxToTesselLogManager() {
    static char key;
    return tessel::CGlobalObjFactory::access<CKmxToTesselLogManager>(&key,
                                                                     &tessel::createDefault<CKmxToTesselLogManager>);
}

} // namespace kmx2::common
