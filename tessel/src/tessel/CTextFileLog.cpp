#include "tessel/CTextFileLog.h"

#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/CStringFormat.h"
#include "tessel/IStreamManager.h"
#include "tessel/IString.h"
#include "tessel/ISystem.h"
#include "tessel/ITimeManager.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"

namespace tessel {

namespace {

String levelText(int32_t level) {
    switch (level) {
    case 0:
        return String(u"DEBUG");
    case 1:
        return String(u"INFO");
    case 2:
        return String(u"WARNING");
    case 3:
        return String(u"ERROR");
    default:
        return String(u"UNKNOWN");
    }
}

String timeOfDay(int64_t time) {
    P<ITimeManager> clock = getTimeManager();
    if (time == -1)
        time = clock->getCurrentTimeMillis();
    DateTimeFields fields;
    clock->toLocalDateTimeMillis(fields, time);
    CStringFormat text(u"%02d:%02d:%02d");
    text.pushInt(fields.hour).pushInt(fields.minute).pushInt(fields.second);
    return text.toString();
}

String orEmpty(const String& text) {
    return text->isNull() ? String(u"") : text;
}

} // namespace

CTextFileLog::CTextFileLog(const IURI& uri, bool flushEachLine)
    : m_mutex(createMutex()), m_flushEachLine(flushEachLine), m_format(u"%TIMESTAMP% [%LOGLEVEL%] %COMPONENT%: %LOG%") {
    P<IStreamManager> streams = getStreamManager();
    m_stream = streams->createOutStream(uri, eShareRead, eCreateAlways, false);
}

CTextFileLog::~CTextFileLog() {
    // Nobody is left to hear of a failure here.
    try {
        m_stream->flush();
    } catch (const CException&) {
    }
}

void CTextFileLog::setFormat(const String& component, const String& format) {
    (void)component;
    CMutexLock lock(m_mutex);
    m_format = format;
}

void CTextFileLog::setLevel(int32_t level) {
    CMutexLock lock(m_mutex);
    m_level = level;
}

int32_t CTextFileLog::getLevel() {
    CMutexLock lock(m_mutex);
    return m_level;
}

void CTextFileLog::log(int32_t level, const String& component, const String& message, int64_t time) {
    CMutexLock lock(m_mutex);
    if (level < m_level)
        return;
    // In this order over the growing line: a placeholder inside the component is filled
    // by a later step, one inside the message stays as written.
    String line = orEmpty(m_format);
    line = line->replace(String(u"%TIMESTAMP%"), timeOfDay(time));
    line = line->replace(String(u"%LOGLEVEL%"), levelText(level));
    line = line->replace(String(u"%COMPONENT%"), orEmpty(component));
    line = line->replace(String(u"%LOG%"), orEmpty(message));
    P<ISystem> system = getSystem();
    line.append(system->getLineSeparator());
    String bytes = toUTF8(line);
    m_stream->write(bytes->getData(), bytes->getByteLength());
    if (m_flushEachLine)
        m_stream->flush();
}

} // namespace tessel
