#include "tessel/win32/CSystemInformation.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CVectorList.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CProcessInformation.h"

#include <algorithm>
#include <charconv>
#include <dirent.h>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace tessel::win32 {

namespace {

std::mutex s_providerMutex;
P<IDisplayProvider> s_provider;

String numberText(int64_t value) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    return fromUTF8(digits, int32_t(result.ptr - digits));
}

String utf8Text(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

bool readNumber(const std::string& text, uint32_t& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// "pid (comm) state ppid ..."; comm may itself hold blanks and parentheses.
bool parseStatLine(const std::string& line, uint32_t& parentId, std::string& comm) {
    const size_t open = line.find(" (");
    const size_t close = line.rfind(") ");
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    comm = line.substr(open + 2, close - open - 2);
    std::istringstream rest(line.substr(close + 2));
    std::string state, parent;
    return bool(rest >> state >> parent) && readNumber(parent, parentId);
}

// The base name of the program a process runs; empty when the link cannot be read
// (kernel threads, other users' processes).
std::string executableName(const std::string& processFolder) {
    char target[4096];
    const ssize_t length = readlink((processFolder + "/exe").c_str(), target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target)
        return std::string();
    std::string path(target, size_t(length));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void setDisplayProvider(const P<IDisplayProvider>& provider) {
    std::lock_guard lock(s_providerMutex);
    s_provider = provider;
}

P<IDisplayProvider> getDisplayProvider() {
    std::lock_guard lock(s_providerMutex);
    return s_provider;
}

CSystemInformation::CSystemInformation() = default;

CSystemInformation::CSystemInformation(int32_t screenDpi) : m_useInstalledProvider(false), m_screenDpi(screenDpi) {}

CSystemInformation::CSystemInformation(const P<IDisplayProvider>& provider, std::string procRoot)
    : m_useInstalledProvider(false), m_provider(provider), m_procRoot(std::move(procRoot)) {}

P<IDisplayProvider> CSystemInformation::provider() {
    return m_useInstalledProvider ? getDisplayProvider() : m_provider;
}

void CSystemInformation::enumerateMonitors() {
    if (m_monitorsKnown)
        return;
    m_monitors.clear();
    m_primary = -1;
    if (P<IDisplayProvider> displays = provider()) {
        if (!displays->readMonitors(m_monitors))
            throw CError(u"Error while fetching monitor information");
    }
    // No monitors usually means no display yet (a query before the GUI started): ask
    // again next time rather than keep an empty list for the life of the process.
    m_monitorsKnown = !m_monitors.empty();
}

const SMonitorRecord& CSystemInformation::monitor(int32_t index) {
    enumerateMonitors();
    if (index < 0 || size_t(index) >= m_monitors.size())
        throw CInvalidArgError(u"index", u"CSystemInformation::monitor", this);
    return m_monitors[size_t(index)];
}

int32_t CSystemInformation::getMonitorCount() {
    enumerateMonitors();
    return int32_t(m_monitors.size());
}

int32_t CSystemInformation::getPrimaryMonitor() {
    enumerateMonitors();
    if (m_primary == -1) {
        m_primary = 0;
        for (size_t i = 0; i < m_monitors.size(); ++i) {
            const SMonitorRecord& m = m_monitors[i];
            if (m.x <= 0 && m.y <= 0 && int64_t(m.x) + m.width - 1 >= 0 && int64_t(m.y) + m.height - 1 >= 0) {
                m_primary = int32_t(i);
                break;
            }
        }
    }
    return m_primary;
}

int32_t CSystemInformation::getMonitorAt(int32_t x, int32_t y, bool fallBackToPrimary) {
    enumerateMonitors();
    for (size_t i = 0; i < m_monitors.size(); ++i) {
        const SMonitorRecord& m = m_monitors[i];
        if (x >= m.x && y >= m.y && x <= int64_t(m.x) + m.width - 1 && y <= int64_t(m.y) + m.height - 1)
            return int32_t(i);
    }
    return fallBackToPrimary ? getPrimaryMonitor() : -1;
}

void CSystemInformation::getMonitorRect(int32_t index, int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    const SMonitorRecord& m = monitor(index);
    x = m.x;
    y = m.y;
    width = m.width;
    height = m.height;
}

void CSystemInformation::getWorkArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    x = y = width = height = 0;
    if (P<IDisplayProvider> displays = provider()) {
        if (!displays->readWorkArea(x, y, width, height))
            x = y = width = height = 0;
    }
}

int32_t CSystemInformation::getMonitorColorDepth(int32_t index) {
    return monitor(index).bitsPerPixel;
}

int32_t CSystemInformation::getMonitorDpi(int32_t index) {
    return monitor(index).dpi;
}

int32_t CSystemInformation::getPrimaryMonitorDpi() {
    if (getMonitorCount() == 0)
        return m_screenDpi;
    return getMonitorDpi(getPrimaryMonitor());
}

std::vector<CSystemInformation::SProcessEntry> CSystemInformation::snapshot() {
    std::vector<SProcessEntry> entries;
    DIR* folder = opendir(m_procRoot.c_str());
    if (!folder)
        return entries;
    while (dirent* entry = readdir(folder)) {
        SProcessEntry process;
        if (!readNumber(entry->d_name, process.processId))
            continue;
        const std::string processFolder = m_procRoot + "/" + entry->d_name;
        // A process may end between the listing and the read; it is left out.
        std::ifstream stat(processFolder + "/stat");
        std::string line, comm;
        if (!std::getline(stat, line) || !parseStatLine(line, process.parentProcessId, comm))
            continue;
        std::string name = executableName(processFolder);
        process.name = utf8Text(name.empty() ? comm : name);
        entries.push_back(std::move(process));
    }
    closedir(folder);
    // The folder's order is no order at all; ascending ids keep answers repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const SProcessEntry& a, const SProcessEntry& b) { return a.processId < b.processId; });
    return entries;
}

P<IArray> CSystemInformation::getProcesses() {
    P<CArray> processes = make<CArray>(10);
    for (const SProcessEntry& entry : snapshot())
        processes->add(make<CProcessInformation>(entry.processId, entry.parentProcessId, entry.name).get());
    return processes;
}

P<IArray> CSystemInformation::getTopLevelProcesses() {
    P<IArray> all = getProcesses();
    P<CArray> result = make<CArray>(10);
    const int32_t count = all->getSize();
    for (int32_t i = 0; i < count; ++i) {
        auto* process = dynamic_cast<IProcessInformation*>(all->get(i));
        bool parentRunning = false;
        if (process->getProcessId() != 0) {
            for (int32_t j = 0; j < count && !parentRunning; ++j) {
                auto* other = dynamic_cast<IProcessInformation*>(all->get(j));
                parentRunning = other->getProcessId() == process->getParentProcessId();
            }
        }
        if (!parentRunning)
            result->add(all->get(i));
    }
    return result;
}

P<IList<IProcessInformationNode>> CSystemInformation::getProcessTree() {
    std::map<uint32_t, P<CProcessInformationNode>> nodes;
    for (const SProcessEntry& entry : snapshot())
        nodes[entry.processId] = make<CProcessInformationNode>(entry.processId, entry.parentProcessId, entry.name);

    // With reused process ids the parent links can form a loop; a link that would close
    // one is ignored and its node becomes a root, so that every walk of the tree ends.
    std::map<uint32_t, uint32_t> linkedParent;
    auto closesLoop = [&](uint32_t child, uint32_t parent) {
        for (size_t steps = 0; steps <= nodes.size(); ++steps) {
            if (parent == child)
                return true;
            auto up = linkedParent.find(parent);
            if (up == linkedParent.end())
                return false;
            parent = up->second;
        }
        return true;
    };

    P<CVectorList<IProcessInformationNode>> roots = make<CVectorList<IProcessInformationNode>>();
    for (auto& [id, node] : nodes) {
        if (id != 0) {
            const uint32_t parentId = node->getParentProcessId();
            auto parent = nodes.find(parentId);
            if (parent != nodes.end() && !closesLoop(id, parentId)) {
                parent->second->addChild(node.get());
                linkedParent[id] = parentId;
                continue;
            }
        }
        roots->add(node.get());
    }
    return roots;
}

bool CSystemInformation::checkScreenResolutionAt(int32_t x, int32_t y, int32_t minWidth, int32_t minHeight,
                                                 const String& appName, bool showMessage, void* parent) {
    return checkMonitor(getMonitorAt(x, y, true), minWidth, minHeight, appName, showMessage, parent);
}

bool CSystemInformation::checkScreenResolution(int32_t minWidth, int32_t minHeight, const String& appName,
                                               bool showMessage, void* parent) {
    if (minWidth <= 0 && minHeight <= 0)
        return true;
    // The first monitor read, though it need not be the primary one.
    return checkMonitor(getMonitorCount() > 0 ? 0 : -1, minWidth, minHeight, appName, showMessage, parent);
}

bool CSystemInformation::checkMonitor(int32_t index, int32_t minWidth, int32_t minHeight, const String& appName,
                                      bool showMessage, void* parent) {
    // Without monitors the primary index 0 names none either: nothing to check.
    if (index < 0 || index >= getMonitorCount() || (minWidth <= 0 && minHeight <= 0))
        return true;
    const int32_t dpi = getMonitorDpi(index);
    const int64_t requiredWidth = minWidth > 0 ? int64_t(dpi * (minWidth / 96.0)) : 0;
    const int64_t requiredHeight = minHeight > 0 ? int64_t(dpi * (minHeight / 96.0)) : 0;
    int32_t x, y, width, height;
    getMonitorRect(index, x, y, width, height);
    bool ok = true;
    if (minWidth > 0)
        ok = width >= requiredWidth;
    if (minHeight > 0)
        ok = ok && height >= requiredHeight;
    if (ok || !showMessage)
        return ok;

    String message;
    if (minWidth < 0)
        message = localize(u"tessel.CDisplayInformation.MonitorHeight.Message",
                           u"%APPNAME% was designed for a minimum vertical screen resolution of %YRES% pixels at "
                           u"%DPISCALE% DPI. Please increase the resolution to avoid graphical problems.");
    else if (minHeight < 0)
        message = localize(u"tessel.CDisplayInformation.MonitorWidth.Message",
                           u"%APPNAME% was designed for a minimum horizontal screen resolution of %XRES% pixels at "
                           u"%DPISCALE% DPI. Please increase the resolution to avoid graphical problems.");
    else
        message = localize(u"tessel.CDisplayInformation.MonitorSize.Message",
                           u"%APPNAME% is designed for a minimum screen resolution of %XRES% x %YRES% at "
                           u"%DPISCALE%  DPI. Please increase the resolution to avoid graphical problems.");
    const String caption =
        localize(u"tessel.CDisplayInformation.MonitorSize.Caption", u"Screen resolution not supported");
    message = String::replaceAll(message, u"%APPNAME%", appName->isNull() ? String(u"") : appName);
    message = String::replaceAll(message, u"%XRES%", numberText(requiredWidth));
    message = String::replaceAll(message, u"%YRES%", numberText(requiredHeight));
    message = String::replaceAll(message, u"%DPISCALE%", numberText(dpi));
    if (P<IDisplayProvider> displays = provider())
        displays->showMessage(message, caption, parent);
    return false;
}

} // namespace tessel::win32
