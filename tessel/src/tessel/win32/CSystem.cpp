#include "tessel/win32/CSystem.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/CNoSuchObjectError.h"
#include "tessel/CVersion.h"
#include "tessel/IAction.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

#include "tessel/CURIError.h"
#include "tessel/win32/localPath.h"
#include "tessel/win32/specialFolders.h"
#include "tessel/win32/win32Errors.h"

#include <gio/gio.h>
#include <glib.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tessel::win32 {

namespace {

// Releases a held mutex for a scope and takes it again on the way out, unwinding too.
class CUnlock {
public:
    explicit CUnlock(IMutex& mutex) : m_mutex(mutex) { m_mutex.unlock(); }
    ~CUnlock() { m_mutex.lock(); }
    CUnlock(const CUnlock&) = delete;
    CUnlock& operator=(const CUnlock&) = delete;

private:
    IMutex& m_mutex;
};

String readExecutablePath() {
    std::vector<char> buffer(1000);
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return String();
        if (size_t(length) < buffer.size())
            return fromUTF8(buffer.data(), int32_t(length));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

CSystem::CSystem()
    : m_pathService(getPathes()), m_mutex(createMutex()), m_subSystems(make<CPartitionedBucket>()),
      m_actions(newArray(10)), m_lineSeparator(u"\r\n") {
    m_context = g_main_context_ref_thread_default();
    m_threadState = CMessageWindow::getThreadState();
    CMessageWindow::setThreadMessageFilter(&CSystem::filterMessage, this);
    m_messageWindow = make<CMessageWindow>();
    startTimer();
    const String path = readExecutablePath();
    if (!path->isNull())
        m_executableURI = m_pathService->toURI(path);
}

CSystem::~CSystem() {
    {
        CMutexLock lock(m_mutex);
        stopTimer();
        while (m_workOrder.getCount() > 0) {
            IWorker* worker = m_workOrder.get(0);
            removeWorker(worker);
        }
        while (m_workLoopListeners.getCount() > 0)
            m_workLoopListeners.remove(m_workLoopListeners.get(0));
    }
    while (SIdleCallback* entry = m_idleCallbacks) {
        m_idleCallbacks = entry->next;
        delete entry;
    }
    // Queued actions go unrun.
    m_actions = nullptr;
    CMessageWindow::clearThreadMessageFilter(m_threadState, this);
    m_messageWindow = nullptr;
    g_main_context_unref(m_context);
}

// Work cycle and loops

void CSystem::work() {
    {
        CMutexLock lock(m_mutex);
        // Downwards and re-reading the count: a worker may remove itself or others.
        for (int32_t i = m_workOrder.getCount() - 1; i >= 0; --i) {
            if (i >= m_workOrder.getCount())
                continue;
            P<IWorker> worker(m_workOrder.get(i));
            CUnlock unlock(*m_mutex);
            worker->work();
        }
    }
    int32_t handled = CMessageWindow::dispatchThreadMessages();
    CMutexLock lock(m_mutex);
    while (!m_actions->isEmpty()) {
        P<IAction> action(checkedCast<IAction>(m_actions->get(0)));
        m_actions->removeAt(0);
        {
            CUnlock unlock(*m_mutex);
            action->run();
        }
        ++handled;
    }
    if (handled > 0)
        runIdleCallbacks();
}

bool CSystem::iterate(bool wait) {
    bool dispatched = g_main_context_iteration(m_context, wait ? TRUE : FALSE);
    CMessageWindow::rethrowPendingError();
    return dispatched;
}

// The mutex is never held while the loop waits: other threads must be able to post and
// to ask for the stop meanwhile.
void CSystem::runMessageLoop() {
    CMutexLock lock(m_mutex);
    while (!m_stopRequested.load()) {
        const bool idleWork = m_idleCallbacks != nullptr || m_workLoopListeners.getCount() > 0;
        CUnlock unlock(*m_mutex);
        if (!idleWork) {
            iterate(true);
        } else if (!iterate(false)) {
            {
                CMutexLock idleLock(m_mutex);
                runIdleCallbacks();
                notifyWorkLoopListeners();
            }
            if (!m_stopRequested.load())
                iterate(true);
        }
    }
}

void CSystem::processNextMessage() {
    iterate(true);
}

bool CSystem::processPendingMessage() {
    return iterate(false);
}

void CSystem::runIdleCallbacks() {
    for (SIdleCallback* entry = m_idleCallbacks; entry; entry = entry->next) {
        if (entry->function)
            entry->function(entry->userData);
    }
}

void CSystem::notifyWorkLoopListeners() {
    std::vector<P<IWorkLoopListener>> listeners;
    for (int32_t i = 0; i < m_workLoopListeners.getCount(); ++i)
        listeners.emplace_back(m_workLoopListeners.get(i));
    for (const P<IWorkLoopListener>& listener : listeners) {
        if (m_workLoopListeners.contains(listener.get()))
            listener->onWorkLoopIdle();
    }
}

void CSystem::postAction(IAction* action) {
    if (!action)
        throw CInvalidArgError(u"no action given", u"CSystem::postAction", this);
    CMutexLock lock(m_mutex);
    m_actions->add(action);
}

void CSystem::requestStop() {
    CMutexLock lock(m_mutex);
    m_stopRequested.exchange(true);
    if (m_messageWindow)
        m_messageWindow->postMessage(WakeUpMessage, 0, 0);
    // Also with the timer off, when there is no window to post to.
    g_main_context_wakeup(m_context);
}

bool CSystem::isStopRequested() {
    CMutexLock lock(m_mutex);
    return m_stopRequested.load();
}

bool CSystem::dispatchMessage(SWindowMessage* message) {
    for (int32_t i = m_messageHandlers.getCount() - 1; i >= 0; --i) {
        if (i >= m_messageHandlers.getCount())
            continue;
        P<IWin32SystemMessageHandler> handler(m_messageHandlers.get(i));
        if (handler->handleMessage(message))
            return true;
    }
    return false;
}

bool CSystem::filterMessage(void* data, SWindowMessage& message) {
    return static_cast<CSystem*>(data)->dispatchMessage(&message);
}

void CSystem::addMessageHandler(IWin32SystemMessageHandler* handler) {
    m_messageHandlers.add(handler, false);
}

bool CSystem::removeMessageHandler(IWin32SystemMessageHandler* handler) {
    return m_messageHandlers.remove(handler);
}

void CSystem::addWorkLoopListener(IWorkLoopListener* listener) {
    m_workLoopListeners.add(listener, false);
}

void CSystem::addOwnedWorkLoopListener(IWorkLoopListener* listener) {
    m_workLoopListeners.add(listener, true);
}

bool CSystem::removeWorkLoopListener(IWorkLoopListener* listener) {
    return m_workLoopListeners.remove(listener);
}

SIdleCallback** CSystem::getIdleCallbacks() {
    return &m_idleCallbacks;
}

// Timer

// The timer stores what a work cycle raises for the loop call to raise.
void CSystem::onTimer(CWindowTimer*) {
    work();
}

static int32_t timerRate(int32_t workerInterval) {
    return workerInterval == 0 ? 100 : workerInterval < 20 ? 20 : workerInterval;
}

void CSystem::startTimer() {
    m_timer = make<CWindowTimer>(timerRate(CWorkerManager::getInterval()));
    m_timer->addWeakListener(this);
    m_timer->start();
}

void CSystem::stopTimer() {
    if (m_timer) {
        m_timer->stop();
        m_timer->removeListener(this);
        m_timer = nullptr;
    }
}

void CSystem::applyTimerRule() {
    if (!m_timer)
        return;
    const int32_t wanted = timerRate(CWorkerManager::getInterval());
    if (wanted != m_timer->getInterval())
        m_timer->setInterval(wanted);
}

void CSystem::setTimerEnabled(bool on) {
    CMutexLock lock(m_mutex);
    stopTimer();
    m_messageWindow = nullptr;
    m_timerEnabled = on;
    if (on) {
        m_messageWindow = make<CMessageWindow>();
        startTimer();
    }
}

int32_t CSystem::getTimerInterval() {
    CMutexLock lock(m_mutex);
    return m_timer && m_timer->isRunning() ? m_timer->getInterval() : 0;
}

// Worker manager, under the mutex

int32_t CSystem::getInterval() {
    CMutexLock lock(m_mutex);
    return CWorkerManager::getInterval();
}

void CSystem::attachManager(IWorkerManager* manager) {
    CMutexLock lock(m_mutex);
    CWorkerManager::attachManager(manager);
}

void CSystem::detachManager(IWorkerManager* manager) {
    CMutexLock lock(m_mutex);
    CWorkerManager::detachManager(manager);
}

void CSystem::addFrailWorker(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::addFrailWorker(worker);
    m_workOrder.add(worker, false);
}

void CSystem::addWorker(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::addWorker(worker);
    m_workOrder.add(worker, false);
}

void CSystem::removeWorker(IWorker* worker) {
    CMutexLock lock(m_mutex);
    // Out of the walk first: the manager may release the last reference.
    m_workOrder.remove(worker);
    CWorkerManager::removeWorker(worker);
}

void CSystem::updateInterval(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::updateInterval(worker);
    applyTimerRule();
}

// Sub systems

void CSystem::addSubSystem(const String& type, IBase* object) {
    CMutexLock lock(m_mutex);
    m_subSystems->add(type, object);
}

bool CSystem::removeSubSystem(const String& type, IBase* object) {
    CMutexLock lock(m_mutex);
    return m_subSystems->remove(type, object);
}

P<IBase> CSystem::getSubSystem(const String& type) {
    P<IBase> found = findSubSystem(type);
    if (!found)
        {
        String message(u"No sub system of type ");
        message.append(type);
        throw CNoSuchObjectError(message + u" was found.");
    }
    return found;
}

P<IBase> CSystem::findSubSystem(const String& type) {
    CMutexLock lock(m_mutex);
    P<IEnum> all = m_subSystems->getEnum(type);
    return all->hasMoreElements() ? all->nextMutable() : P<IBase>();
}

P<IEnum> CSystem::getSubSystems(const String& type) {
    CMutexLock lock(m_mutex);
    return m_subSystems->getEnum(type);
}

// Small operations

uint32_t CSystem::getProcessID() {
    return uint32_t(getpid());
}

int32_t CSystem::getProcessorCount() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? int32_t(count) : 1;
}

P<IURI> CSystem::getExecutableURI() {
    return m_executableURI;
}

String CSystem::getLineSeparator() {
    return m_lineSeparator;
}

void CSystem::setExitCode(int32_t code) {
    CMutexLock lock(m_mutex);
    m_exitCode = code;
}

int32_t CSystem::getExitCode() {
    CMutexLock lock(m_mutex);
    return m_exitCode;
}

String CSystem::toNativePath(const IURI& uri, bool allowOther) {
    return m_pathService->toNativePath(uri, allowOther);
}

P<IURI> CSystem::toURI(const String& path) {
    return m_pathService->toURI(path);
}

bool CSystem::isRelativePath(const String& path) {
    return m_pathService->isRelativePath(path);
}

// Platform facts

String CSystem::getUserLanguage() {
    return fromUTF8(languageOfLocale(userLocale()).c_str());
}

String CSystem::getSystemLanguage() {
    const std::string locale = localeOfFile("/etc/default/locale");
    return locale.empty() ? getUserLanguage() : fromUTF8(languageOfLocale(locale).c_str());
}

String CSystem::getComputerName() {
    char name[260] = {};
    if (gethostname(name, sizeof(name) - 1) != 0)
        return String(u"");
    return fromUTF8(name);
}

String CSystem::getUserName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    const int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error != 0)
        throwWin32Error(error);
    if (!found)
        throw CError(u"Unable to determine the user name of the system");
    return fromUTF8(found->pw_name);
}

COSVersionInfo CSystem::getOSVersionInfo() {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
    parseKernelRelease(kernelRelease(), major, minor, patch);
    return COSVersionInfo(fromUTF8(runningOSDescription().c_str()), major, minor, 0, patch);
}

void CSystem::getMemoryStatus(SMemoryStatus& status) {
    status = readMemoryStatus();
}

uint32_t CSystem::getDllVersion(const String& name) {
    for (const char16_t* known : {u"shell32.dll", u"shlwapi.dll", u"comctl32.dll"}) {
        if (name->equalsNoCase(String(known)))
            return 0x60000;
    }
    return 0;
}

namespace {

bool versionAtLeast(uint32_t version, int32_t major, int32_t minor) {
    return version >= uint32_t(major) * 65536u + uint32_t(minor);
}

} // namespace

bool CSystem::isShell32VersionAtLeast(int32_t major, int32_t minor) {
    return versionAtLeast(getShell32Version(), major, minor);
}

bool CSystem::isShlwapiVersionAtLeast(int32_t major, int32_t minor) {
    return versionAtLeast(getShlwapiVersion(), major, minor);
}

bool CSystem::isComCtl32VersionAtLeast(int32_t major, int32_t minor) {
    return versionAtLeast(getComCtl32Version(), major, minor);
}

// GTK scales per monitor by itself.
bool CSystem::isProcessDPIAware() {
    return true;
}

int32_t CSystem::getProcessDPIAwareness() {
    return 2;
}

bool CSystem::hasTouchInput() {
    return hasTouchScreen();
}

bool CSystem::setExecutionState(uint32_t flags) {
    return m_executionState->set(flags);
}

// Special folders

P<IURI> CSystem::getTempFolder() {
    return toFileURI(userTempFolder(), true);
}

P<IURI> CSystem::getWindowsFolder() {
    return toFileURI("/", true);
}

P<IURI> CSystem::getCurrentFolder() {
    std::vector<char> buffer(1024);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            throwWin32Error(errno);
        buffer.resize(buffer.size() * 2);
    }
    return toFileURI(buffer.data(), true);
}

P<IURI> CSystem::getLocalAppDataFolder() {
    return toFileURI(xdgDataHome(), true);
}

P<IURI> CSystem::getDesktopFolder() {
    const std::string desktop = userDirectory("DESKTOP");
    return toFileURI(desktop.empty() ? homeFolder() + "Desktop/" : desktop, true);
}

P<IURI> CSystem::getSpecialFolder(int32_t kind) {
    std::string path;
    switch (kind) {
    case 1:
        path = userDirectory("MUSIC");
        break;
    case 2:
        path = userDirectory("VIDEOS");
        break;
    case 3:
        path = userDirectory("PICTURES");
        break;
    case 5:
        path = xdgConfigHome() + "autostart/";
        break;
    case 6:
    case 7:
    case 8:
        // No shared media folders here: the user's documents stand in for them.
        break;
    case 9:
        path = homeFolder();
        break;
    case 10:
        return P<IURI>();
    case 11:
        return toFileURI("/", true);
    default:
        break;
    }
    if (path.empty())
        path = userDirectory("DOCUMENTS");
    return path.empty() ? P<IURI>() : toFileURI(path, true);
}

// Without shell items every folder is its "file" URI; the network and the computer are
// no items of their own.
P<IURI> CSystem::getSpecialFolderItem(int32_t kind) {
    return getSpecialFolder(kind == 10 || kind == 11 ? 0 : kind);
}

bool CSystem::isRecycleBin(IURI* uri) {
    if (!uri)
        return false;
    if (uri->getScheme()->equalsNoCase(String(u"trash")))
        return true;
    const std::string path = toLocalPath(*uri);
    if (path.empty())
        return false;
    std::string trash = xdgDataHome() + "Trash";
    std::string given = path;
    while (given.size() > 1 && given.back() == '/')
        given.pop_back();
    return given == trash;
}

// The desktop's default programs. GIO hands the URI to the program as one argument of
// its own: no shell sees it.

namespace {

std::string uriForGio(ISystem& system, IURI& uri) {
    const std::string local = toLocalPath(uri);
    if (!local.empty() && local[0] == '/') {
        gchar* text = g_filename_to_uri(local.c_str(), nullptr, nullptr);
        std::string result = text ? text : "";
        g_free(text);
        return result;
    }
    const String utf8 = toUTF8(system.toNativePath(uri, true));
    const int32_t length = utf8->getByteLength();
    return length > 0 ? std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(length)) : std::string();
}

} // namespace

void CSystem::openWithShell(IURI* uri) {
    if (!uri)
        return;
    const std::string text = uriForGio(*this, *uri);
    if (text.empty())
        return;
    GError* error = nullptr;
    g_app_info_launch_default_for_uri(text.c_str(), nullptr, &error);
    if (error)
        g_error_free(error);
}

P<IURI> CSystem::getAssociatedExecutable(IURI* uri) {
    if (!uri)
        return P<IURI>();
    const std::string path = toLocalPath(*uri);
    if (path.empty())
        return P<IURI>();
    gchar* type = g_content_type_guess(path.c_str(), nullptr, 0, nullptr);
    GAppInfo* app = type ? g_app_info_get_default_for_type(type, FALSE) : nullptr;
    g_free(type);
    if (!app)
        return P<IURI>();
    std::string executable;
    if (const char* name = g_app_info_get_executable(app)) {
        gchar* found = name[0] == '/' ? g_strdup(name) : g_find_program_in_path(name);
        if (found)
            executable = found;
        g_free(found);
    }
    g_object_unref(app);
    return executable.empty() ? P<IURI>() : toFileURI(executable, false);
}

// The file operations are in CSystemFileOperations.cpp.

} // namespace tessel::win32
