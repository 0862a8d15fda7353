#pragma once

#include "tessel/IBase.h"

#include <wx/string.h>

namespace wxutil {

// The wx editors' logging with wx texts; entries go through the process-wide log.
class ILogManager : public virtual tessel::IBase {
public:
    virtual void log(const wxString& component, const wxString& text) = 0;
    // An ERROR entry carrying an exception with the text as its message.
    virtual void logError(const wxString& component, const wxString& text) = 0;
    virtual void logInfo(const wxString& component, const wxString& text) = 0;
    // "<component> file" with the file's full name, then the file's UTF-8 text.
    virtual void logFile(const wxString& component, const wxString& fileName) = 0;
    virtual wxString getLogFilePath() = 0;
};

} // namespace wxutil
