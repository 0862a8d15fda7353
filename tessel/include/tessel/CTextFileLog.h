#pragma once

#include "tessel/CObject.h"
#include "tessel/ILog.h"
#include "tessel/IMutex.h"
#include "tessel/IOutStream.h"
#include "tessel/P.h"

namespace tessel {

class IURI;

// A log sink that writes one UTF-8 line per entry to a file it creates anew, by default
// "%TIMESTAMP% [%LOGLEVEL%] %COMPONENT%: %LOG%" with the local time of day.
class CTextFileLog : public CObject, public virtual ILog {
public:
    CTextFileLog(const IURI& uri, bool flushEachLine);
    ~CTextFileLog() override;
    CTextFileLog(const CTextFileLog&) = delete;
    CTextFileLog& operator=(const CTextFileLog&) = delete;

    // One format for every component.
    void setFormat(const String& component, const String& format) override;
    void setLevel(int32_t level) override;
    int32_t getLevel() override;
    void log(int32_t level, const String& component, const String& message, int64_t time) override;

private:
    P<IMutex> m_mutex;
    P<IOutStream> m_stream;
    bool m_flushEachLine;
    int32_t m_level = 1;
    String m_format;
};

} // namespace tessel
