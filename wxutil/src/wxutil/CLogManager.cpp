#include "wxutil/CLogManager.h"

#include "tessel/CException.h"
#include "tessel/CVersion.h"
#include "tessel/IArray.h"
#include "tessel/IDisplayInformation.h"
#include "tessel/IDisplaySetting.h"
#include "tessel/IGraphicsAdapter.h"
#include "tessel/IPathes.h"
#include "tessel/IProcessorInformation.h"
#include "tessel/ISystem.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/win32/CFileInformation.h"
#include "tessel/win32/CSystem.h"
#include "wxutil/wxStrings.h"

#include <wx/filename.h>

#include <fstream>
#include <iterator>

namespace wxutil {

namespace {

constexpr int32_t INFO = 1;

wxString uriText(const tessel::P<tessel::IURI>& uri) { return uri ? toWx(uri->toString()) : wxString(); }

class CSystemServiceFacts : public ISystemFacts {
public:
    SExecutableFacts getExecutable() override {
        SExecutableFacts facts;
        tessel::P<tessel::ISystem> system = tessel::getSystem();
        tessel::P<tessel::IURI> executable = system->getExecutableURI();
        facts.uri = uriText(executable);
        facts.workingFolder = uriText(system->getCurrentFolder());
        if (executable) {
            try {
                tessel::P<tessel::win32::CFileInformation> info =
                    tessel::make<tessel::win32::CFileInformation>(*executable);
                facts.productName = toWx(info->getProductName());
                facts.productVersion = toWx(info->getProductVersion());
                facts.hasFileVersion = info->hasVersion() && info->getVersion();
                if (facts.hasFileVersion)
                    facts.fileVersion = toWx(info->getVersion()->toString());
            } catch (const tessel::CException&) {
            }
        }
        return facts;
    }

    std::vector<SAdapterFacts> getAdapters() override {
        std::vector<SAdapterFacts> result;
        tessel::P<tessel::IArray> adapters = tessel::getSystem()->getGraphicsAdapters();
        for (int32_t i = 0; adapters && i < adapters->getSize(); ++i) {
            auto* adapter = dynamic_cast<tessel::IGraphicsAdapter*>(adapters->get(i));
            if (!adapter)
                continue;
            SAdapterFacts facts;
            facts.name = toWx(adapter->getName());
            facts.driverFiles = toWx(adapter->getInstalledDisplayDrivers());
            facts.driverVersion = toWx(adapter->getDriverVersion());
            facts.memoryBytes = std::max<int64_t>(adapter->getAdapterRam(), 0);
            // Linux has no configuration-manager state: unknown counts as no problem.
            facts.configManagerState = std::max(adapter->getConfigManagerErrorCode(), 0);
            adapter->getCurrentResolution(facts.width, facts.height);
            facts.refreshRate = adapter->getCurrentRefreshRate();
            result.push_back(facts);
        }
        return result;
    }

    std::vector<SDisplayFacts> getDisplays() override {
        std::vector<SDisplayFacts> result;
        tessel::P<tessel::IArray> displays = tessel::getSystem()->getDisplayDevices();
        for (int32_t i = 0; displays && i < displays->getSize(); ++i) {
            auto* display = dynamic_cast<tessel::IDisplayInformation*>(displays->get(i));
            if (!display)
                continue;
            SDisplayFacts facts;
            facts.name = toWx(display->getName());
            display->getBounds(facts.left, facts.top, facts.width, facts.height);
            if (tessel::P<tessel::IDisplaySetting> setting = display->getCurrentSetting()) {
                facts.bitsPerPixel = setting->getBitsPerPixel();
                facts.dotsPerInch = setting->getLogPixels();
            }
            result.push_back(facts);
        }
        return result;
    }

    wxString getOSDescription() override { return toWx(tessel::getSystem()->getOSVersionInfo().getDescription()); }

    SMemoryFacts getMemory() override {
        SMemoryFacts facts;
        if (auto* system = dynamic_cast<tessel::win32::CSystem*>(tessel::getSystem().get())) {
            tessel::win32::SMemoryStatus status;
            system->getMemoryStatus(status);
            facts.physicalAvailable = int64_t(status.availablePhysical);
            facts.physicalTotal = int64_t(status.totalPhysical);
            facts.virtualAvailable = int64_t(status.availableVirtual);
            facts.virtualTotal = int64_t(status.totalVirtual);
        }
        return facts;
    }

    SProcessorFacts getProcessor() override {
        SProcessorFacts facts;
        tessel::P<tessel::ISystem> system = tessel::getSystem();
        if (tessel::P<tessel::IProcessorInformation> cpu = system->getProcessorInformation()) {
            facts.brand = toWx(cpu->getBrandName());
            facts.vendor = toWx(cpu->getVendor());
            facts.stepping = cpu->getStepping();
            facts.family = cpu->getFamily();
            facts.model = cpu->getModel();
        }
        facts.logicalProcessors = system->getProcessorCount();
        return facts;
    }
};

ISystemFacts* g_facts = nullptr;

void info(const wxString& component, const wxString& text) {
    tessel::getLogManager()->log(INFO, toTesselString(component), toTesselString(text), -1);
}

void title(const wxString& component, const wxString& text) {
    const wxString dashes(wxUniChar('-'), text.length());
    info(component, dashes);
    info(component, text);
    info(component, dashes);
}

int megabytes(int64_t bytes) { return static_cast<int>(bytes / 1048576); }

} // namespace

ISystemFacts& getSystemFacts() {
    static CSystemServiceFacts service;
    return g_facts ? *g_facts : service;
}

void setSystemFacts(ISystemFacts* facts) { g_facts = facts; }

void logExecutableInfo(const wxString& component) {
    const SExecutableFacts facts = getSystemFacts().getExecutable();
    title(component, "Main executable info");
    info(component, wxString::Format("executable.name            = '%s'", facts.uri));
    info(component, facts.productName.empty() ? wxString("executable.product.name    = MISSING!")
                                              : wxString::Format("executable.product.name    = '%s'", facts.productName));
    info(component, facts.productVersion.empty()
                        ? wxString("executable.product.version = MISSING!")
                        : wxString::Format("executable.product.version = '%s'", facts.productVersion));
    info(component, wxString::Format("executable.working-folder  = '%s'", facts.workingFolder));
    info(component, facts.hasFileVersion ? wxString::Format("executable.version         = '%s'", facts.fileVersion)
                                         : wxString("executable.version         = MISSING!"));
}

void logGraphicsInfo(const wxString& component) {
    const std::vector<SAdapterFacts> adapters = getSystemFacts().getAdapters();
    title(component, "Graphics Adapter info");
    for (size_t i = 0; i < adapters.size(); ++i) {
        const SAdapterFacts& a = adapters[i];
        const int n = static_cast<int>(i);
        info(component, wxString::Format("graphics.%d.name                = '%s'", n, a.name));
        info(component, wxString::Format("graphics.%d.driver.files        = '%s'", n, a.driverFiles));
        info(component, wxString::Format("graphics.%d.driver.version      = '%s'", n, a.driverVersion));
        info(component, wxString::Format("graphics.%d.memory              = '%d MB'", n, megabytes(a.memoryBytes)));
        info(component, wxString::Format("graphics.%d.configManagerState  = '%d'", n, a.configManagerState));
        info(component, wxString::Format("graphics.%d.current.dimension   = '%dx%d'", n, a.width, a.height));
        info(component, wxString::Format("graphics.%d.current.refreshRate = '%d'", n, a.refreshRate));
    }
}

void logDisplayInfo(const wxString& component) {
    const std::vector<SDisplayFacts> displays = getSystemFacts().getDisplays();
    title(component, "Display info");
    for (size_t i = 0; i < displays.size(); ++i) {
        const SDisplayFacts& d = displays[i];
        const int n = static_cast<int>(i);
        info(component, wxString::Format("display.%d.name          = '%s'", n, d.name));
        info(component, wxString::Format("display.%d.dimension     = '%dx%d'", n, d.width, d.height));
        info(component, wxString::Format("display.%d.position      = '%dx%d'", n, d.left, d.top));
        info(component, wxString::Format("display.%d.bit-per-pixel = '%d bpp'", n, d.bitsPerPixel));
        info(component, wxString::Format("display.%d.dots-per-inch = '%d dpi'", n, d.dotsPerInch));
    }
}

void logSystemInfo(const wxString& component) {
    ISystemFacts& facts = getSystemFacts();
    const wxString os = facts.getOSDescription();
    const SMemoryFacts memory = facts.getMemory();
    title(component, "System info");
    info(component, wxString::Format("os.description = '%s'", os));
    info(component, wxString::Format("memory.physical.available = '%d MB'", megabytes(memory.physicalAvailable)));
    info(component, wxString::Format("memory.physical.total     = '%d MB'", megabytes(memory.physicalTotal)));
    info(component, wxString::Format("memory.virtual.available  = '%d MB'", megabytes(memory.virtualAvailable)));
    info(component, wxString::Format("memory.virtual.total      = '%d MB'", megabytes(memory.virtualTotal)));
}

void logProcessorInfo(const wxString& component) {
    const SProcessorFacts cpu = getSystemFacts().getProcessor();
    title(component, "Processor info");
    info(component, wxString::Format("cpu.brand-string       = '%s'", cpu.brand));
    info(component, wxString::Format("cpu.string             = '%s'", cpu.vendor));
    info(component, wxString::Format("cpu.stepping-id        = '%d'", cpu.stepping));
    info(component, wxString::Format("cpu.family             = '%d'", cpu.family));
    info(component, wxString::Format("cpu.model              = '%d'", cpu.model));
    info(component, wxString::Format("cpu.logical-processors = '%d'", cpu.logicalProcessors));
}

// ---- CLogManager ----

CLogManager::CLogManager(const wxString& logFilePath, const wxString& component)
    : m_logFilePath(logFilePath), m_component(component), m_logManager(tessel::getLogManager()) {
    tessel::P<tessel::IURI> uri = tessel::getPathes()->toURI(toTesselString(logFilePath));
    m_fileLog = tessel::make<tessel::CTextFileLog>(*uri, true);
    m_logManager->addLog(tessel::String(u""), m_fileLog);
    logExecutableInfo(m_component);
    logGraphicsInfo(m_component);
    logDisplayInfo(m_component);
    logSystemInfo(m_component);
    logProcessorInfo(m_component);
}

CLogManager::~CLogManager() {
    if (m_fileLog) {
        m_logManager->removeLog(tessel::String(u""), m_fileLog);
        m_fileLog = nullptr;
    }
}

void CLogManager::log(const wxString& component, const wxString& text) { info(component, text); }

void CLogManager::logError(const wxString& component, const wxString& text) {
    m_logManager->error(toTesselString(component), tessel::CException(toTesselString(text)));
}

void CLogManager::logInfo(const wxString& component, const wxString& text) { info(component, text); }

void CLogManager::logFile(const wxString& component, const wxString& fileName) {
    wxFileName file(fileName);
    file.MakeAbsolute();
    std::ifstream input(toUtf8(file.GetFullPath()), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    info(component + " file", file.GetFullPath());
    if (!input.is_open()) {
        logError(component, "could not read " + file.GetFullPath());
        return;
    }
    info(component, wxString::FromUTF8(content.data(), content.size()));
}

wxString CLogManager::getLogFilePath() { return m_logFilePath; }

} // namespace wxutil
