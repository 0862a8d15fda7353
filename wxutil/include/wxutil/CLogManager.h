#pragma once

#include "tessel/CObject.h"
#include "tessel/CTextFileLog.h"
#include "tessel/ILogManager.h"
#include "tessel/P.h"
#include "wxutil/ILogManager.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace wxutil {

// An editor's event log: a text-file log of every component, opened at construction and
// begun with a description of the machine.
class CLogManager : public tessel::CObject, public virtual ILogManager {
public:
    CLogManager(const wxString& logFilePath, const wxString& component);
    ~CLogManager() override;

    void log(const wxString& component, const wxString& text) override;
    void logError(const wxString& component, const wxString& text) override;
    void logInfo(const wxString& component, const wxString& text) override;
    void logFile(const wxString& component, const wxString& fileName) override;
    wxString getLogFilePath() override;

private:
    wxString m_logFilePath;
    wxString m_component;
    tessel::P<tessel::ILogManager> m_logManager;
    tessel::P<tessel::CTextFileLog> m_fileLog;
};

// The facts the machine description writes; what is unknown is empty or 0.
struct SExecutableFacts {
    wxString uri;
    wxString productName;
    wxString productVersion;
    wxString workingFolder;
    bool hasFileVersion = false;
    wxString fileVersion;
};
struct SAdapterFacts {
    wxString name;
    wxString driverFiles;
    wxString driverVersion;
    int64_t memoryBytes = 0;
    int32_t configManagerState = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};
struct SDisplayFacts {
    wxString name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t bitsPerPixel = 0;
    int32_t dotsPerInch = 0;
};
struct SMemoryFacts {
    int64_t physicalAvailable = 0;
    int64_t physicalTotal = 0;
    int64_t virtualAvailable = 0;
    int64_t virtualTotal = 0;
};
struct SProcessorFacts {
    wxString brand;
    wxString vendor;
    int32_t stepping = 0;
    int32_t family = 0;
    int32_t model = 0;
    int32_t logicalProcessors = 0;
};

// Where the description takes its facts from: by default the system service.
class ISystemFacts {
public:
    virtual ~ISystemFacts() = default;
    virtual SExecutableFacts getExecutable() = 0;
    virtual std::vector<SAdapterFacts> getAdapters() = 0;
    virtual std::vector<SDisplayFacts> getDisplays() = 0;
    virtual wxString getOSDescription() = 0;
    virtual SMemoryFacts getMemory() = 0;
    virtual SProcessorFacts getProcessor() = 0;
};
// The system service's facts.
ISystemFacts& getSystemFacts();
// Replaces the source of facts (null: the system service again); the caller keeps it alive.
void setSystemFacts(ISystemFacts* facts);

// The description blocks, each as INFO entries under the component.
void logExecutableInfo(const wxString& component);
void logGraphicsInfo(const wxString& component);
void logDisplayInfo(const wxString& component);
void logSystemInfo(const wxString& component);
void logProcessorInfo(const wxString& component);

} // namespace wxutil
