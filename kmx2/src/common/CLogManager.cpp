#include "kmx2/common/CLogManager.h"

#include "common/xmlText.h"
#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/CStringFormat.h"
#include "tessel/IString.h"
#include "tessel/ITimeManager.h"
#include "tessel/stringConv.h"
#include "tessel/tinyXmlSupport.h"

namespace kmx2::common {

using tessel::String;

const char* logLevelName(int32_t level) {
    switch (level) {
    case 0:
        return "error";
    case 1:
        return "warning";
    case 2:
        return "info";
    case 3:
        return "debug";
    default:
        return "unknown";
    }
}

CLogManager::CLogManager(const String& rootName)
    : m_root(std::make_unique<TiXmlElement>(utf8Of(rootName))), m_lock(tessel::createMutex()) {}

CLogManager::~CLogManager() = default;

void CLogManager::setLogLevel(int32_t level) {
    m_level = level;
}

int32_t CLogManager::getLogLevel() {
    return m_level;
}

void CLogManager::logElement(int32_t level, const TiXmlElement* element) {
    if (!element || !passes(level))
        return;
    addEntry(level, *element);
}

void CLogManager::logText(int32_t level, const String& text) {
    if (!passes(level))
        return;
    TiXmlElement textLog("textlog");
    // A CDATA section cannot hold its own end, so "]]>" is split over two sections.
    const std::string bytes = utf8Of(text);
    size_t start = 0;
    for (;;) {
        const size_t end = bytes.find("]]>", start);
        const size_t stop = end == std::string::npos ? bytes.size() : end + 2;
        TiXmlText section(bytes.substr(start, stop - start));
        section.SetCDATA(true);
        textLog.InsertEndChild(section);
        if (end == std::string::npos)
            break;
        start = stop;
    }
    logElement(level, &textLog);
}

void CLogManager::logException(int32_t level, const tessel::CException& exception) {
    tessel::CStringFormat format(u"Exception: Type='%s' Message='%s'");
    format.pushString(exception.getName()).pushString(exception.getMessage());
    logText(level, format.getString());
}

void CLogManager::logXml(int32_t level, const String& xml) {
    if (!passes(level))
        return;
    const std::string bytes = utf8Of(xml);
    bool parsed = false;
    TiXmlDocument document;
    if (tessel::isXmlNestingWithinLimit(bytes.data(), bytes.size())) {
        try {
            tessel::CTinyXmlLock lock(true);
            tessel::parseTinyXml(document, bytes, TIXML_ENCODING_UTF8);
            parsed = !document.Error() && document.RootElement();
        } catch (...) {
            parsed = false;
        }
    }
    if (parsed)
        logElement(level, document.RootElement());
    else
        logText(level, xml);
}

String CLogManager::getLogText() {
    tessel::CMutexLock lock(m_lock);
    if (!m_root->FirstChild())
        return String();
    const std::string text = printElement(*m_root);
    return tessel::fromUTF8(text.data(), int32_t(text.size()));
}

void CLogManager::clear() {
    tessel::CMutexLock lock(m_lock);
    m_root->Clear();
}

void CLogManager::addEntry(int32_t level, const TiXmlElement& element) {
    tessel::P<tessel::ITimeManager> clock = tessel::getTimeManager();
    const String time = clock->formatDateTime(clock->utcToLocalMicros(clock->getCurrentTimeMicros()));
    auto entry = std::make_unique<TiXmlElement>("logentry");
    entry->SetAttribute("level", logLevelName(level));
    entry->SetAttribute("time", utf8Of(time));
    entry->InsertEndChild(element);
    tessel::CMutexLock lock(m_lock);
    m_root->LinkEndChild(entry.release());
}

} // namespace kmx2::common
