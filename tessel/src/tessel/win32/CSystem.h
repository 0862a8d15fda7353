#pragma once

#include "tessel/CArray.h"
#include "tessel/CPartitionedBucket.h"
#include "tessel/CWorkerManager.h"
#include "tessel/IArray.h"
#include "tessel/IFileSystem.h"
#include "tessel/IMutex.h"
#include "tessel/IPathes.h"
#include "tessel/IProcessorInformation.h"
#include "tessel/ISystem.h"
#include "tessel/IWorkLoopListener.h"
#include "tessel/TFrailArray.h"
#include "tessel/win32/CFileSystem.h"
#include "tessel/win32/CMessageWindow.h"
#include "tessel/win32/CWindowTimer.h"
#include "tessel/win32/IWin32SystemMessageHandler.h"
#include "tessel/win32/CExecutionState.h"
#include "tessel/win32/platformFacts.h"

#include <atomic>
#include <memory>

namespace tessel::win32 {

// The system service. Made on the thread that runs the main loop: its message window,
// its timer and every work cycle belong to that thread's GLib main context, which wxGTK
// runs too, so under wx the service's loop and wx's are one.
class CSystem : public CWorkerManager, public virtual ISystem, public CWindowTimer::ITimerListener {
public:
    // The wake-up message of a stop request.
    static constexpr uint32_t WakeUpMessage = 1357;

    CSystem();
    ~CSystem() override;

    // Asks the message handlers, newest first; true when one took the message.
    virtual bool dispatchMessage(SWindowMessage* message);
    // Not owning; main thread only.
    void addMessageHandler(IWin32SystemMessageHandler* handler);
    bool removeMessageHandler(IWin32SystemMessageHandler* handler);
    // The tick period of the work-cycle timer in ms; 0 while the timer is off.
    int32_t getTimerInterval();

    // Facts of the machine beyond the interface.
    void getMemoryStatus(SMemoryStatus& status);
    // The shell libraries of the other system do not exist here: the three named ones
    // answer 6.0, any other 0.
    uint32_t getDllVersion(const String& name);
    uint32_t getShell32Version() { return 0x60000; }
    uint32_t getShlwapiVersion() { return 0x60000; }
    uint32_t getComCtl32Version() { return 0x60000; }
    bool isShell32VersionAtLeast(int32_t major, int32_t minor);
    bool isShlwapiVersionAtLeast(int32_t major, int32_t minor);
    bool isComCtl32VersionAtLeast(int32_t major, int32_t minor);
    // Every version test answers as on the newest system; none is of the XP family.
    bool isWindowsNT() { return true; }
    bool isWindows98OrLater() { return true; }
    bool isWindowsMEOrLater() { return true; }
    bool isWindows2000OrLater() { return true; }
    bool isWindowsXPFamily() { return false; }
    bool isWindowsXPOrLater() { return true; }
    bool isWindowsVistaOrLater() { return true; }
    bool isWindows7OrLater() { return true; }
    bool isWindows8OrLater() { return true; }
    // The user's trash folder or a "trash:" URI.
    bool isRecycleBin(IURI* uri);
    CExecutionState& getExecutionState() { return *m_executionState; }

    // IWorker, IWorkerManager
    void work() override;
    int32_t getInterval() override;
    void attachManager(IWorkerManager* manager) override;
    void detachManager(IWorkerManager* manager) override;
    void addFrailWorker(IWorker* worker) override;
    void addWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updateInterval(IWorker* worker) override;

    // ISystem
    String getUserLanguage() override;
    String getSystemLanguage() override;
    String getComputerName() override;
    uint32_t getProcessID() override;
    COSVersionInfo getOSVersionInfo() override;
    int32_t getProcessorCount() override;
    P<IProcessorInformation> getProcessorInformation() override;
    SIdleCallback** getIdleCallbacks() override;
    void openWithShell(IURI* uri) override;
    void addSubSystem(const String& type, IBase* object) override;
    bool removeSubSystem(const String& type, IBase* object) override;
    P<IBase> getSubSystem(const String& type) override;
    P<IBase> findSubSystem(const String& type) override;
    P<IEnum> getSubSystems(const String& type) override;
    P<IURI> getExecutableURI() override;
    P<IURI> getAssociatedExecutable(IURI* uri) override;
    P<IURI> getLocalAppDataFolder() override;
    P<IURI> getDesktopFolder() override;
    P<IURI> getCurrentFolder() override;
    String getUserName() override;
    P<IURI> getSpecialFolder(int32_t kind) override;
    P<IURI> getSpecialFolderItem(int32_t kind) override;
    P<IURI> getWindowsFolder() override;
    P<IURI> getTempFolder() override;
    P<IURI> createTempFile(const String& prefix, const String& suffix) override;
    void deleteTempFiles() override;
    P<IURI> createUniqueFile(IURI* folder, const String& prefix, const String& suffix) override;
    P<IURI> createTempFolder(const String& prefix, const String& suffix) override;
    P<IURI> createUniqueFolder(IURI* parent, const String& prefix, const String& suffix) override;
    String getLineSeparator() override;
    bool exists(IURI* uri) override;
    bool isFolder(IURI* uri) override;
    uint64_t getFileSize(IURI* uri) override;
    P<IFileInformation> getFileInformation(IURI* uri) override;
    bool waitForFileAccess(IURI* uri, int32_t timeoutMs, int32_t intervalMs, bool mustExist) override;
    void moveFile(IURI* source, IURI* target, bool replace, ICopyFileProgessListener* listener) override;
    void moveFile(IURI* source, IURI* target, bool replace) override;
    void moveFolder(IURI* source, IURI* target, bool replace) override;
    void copyFile(IURI* source, IURI* target, bool overwrite, ICopyFileProgessListener* listener) override;
    void copyFile(IURI* source, IURI* target, bool overwrite) override;
    P<IURI> makeLocalCopy(IURI* folder, IURI* uri, ILocalCopyProgressListener* listener) override;
    bool deleteFile(IURI* uri) override;
    bool deleteFileUndoable(IURI* uri) override;
    bool deleteFolder(IURI* uri) override;
    bool deleteNonEmptyFolder(IURI* uri) override;
    bool deleteFolderUndoable(IURI* uri) override;
    void createFolder(IURI* uri, bool failIfExists) override;
    void createFolderPath(IURI* uri, bool failIfExists) override;
    void runMessageLoop() override;
    void processNextMessage() override;
    bool processPendingMessage() override;
    void postAction(IAction* action) override;
    void requestStop() override;
    bool isStopRequested() override;
    void setExitCode(int32_t code) override;
    int32_t getExitCode() override;
    String toNativePath(const IURI& uri, bool allowOther) override;
    P<IURI> toURI(const String& path) override;
    bool isRelativePath(const String& path) override;
    bool hasTouchInput() override;
    void setTimerEnabled(bool on) override;
    void addWorkLoopListener(IWorkLoopListener* listener) override;
    void addOwnedWorkLoopListener(IWorkLoopListener* listener) override;
    bool removeWorkLoopListener(IWorkLoopListener* listener) override;
    P<IArray> getDisplayDevices() override;
    P<IArray> getGraphicsAdapters() override;
    P<IEnum> getNetworkAdapters() override;
    String makeValidFileName(const String& name, const String& replacement) override;
    String makeValidPath(const String& path, const String& replacement, bool allowDriveColon) override;
    bool setExecutionState(uint32_t flags) override;
    P<IURI> getTargetURI(IURI* source, IURI* sourceBase, IURI* targetFolder) override;
    bool isProcessDPIAware() override;
    // The service's own tick: one work cycle.
    void onTimer(CWindowTimer* timer) override;
    int32_t getProcessDPIAwareness() override;

protected:
    // The number in a unique file or folder name: the process-wide generator's next.
    virtual uint32_t drawUniqueNumber();

private:
    void startTimer();
    void stopTimer();
    void applyTimerRule();
    void runIdleCallbacks();
    void notifyWorkLoopListeners();
    // One iteration of the service's context; raises what a dispatch left behind.
    bool iterate(bool wait);
    static bool filterMessage(void* data, SWindowMessage& message);

    P<IPathes> m_pathService;
    bool m_timerEnabled = true;
    P<CWindowTimer> m_timer;
    TFrailArray<IWin32SystemMessageHandler> m_messageHandlers;
    TFrailArray<IWorkLoopListener> m_workLoopListeners;
    P<CMessageWindow> m_messageWindow;
    P<IMutex> m_mutex;
    P<CPartitionedBucket> m_subSystems;
    std::atomic<bool> m_stopRequested{false};
    int32_t m_exitCode = 0;
    P<IArray> m_actions;
    P<IURI> m_executableURI;
    String m_lineSeparator;
    SIdleCallback* m_idleCallbacks = nullptr;
    // The same workers as the manager's own list, in its order: the work cycle walks
    // them with the mutex released around each call.
    TFrailArray<IWorker> m_workOrder;
    GMainContext* m_context = nullptr;
    std::shared_ptr<void> m_threadState;
    std::unique_ptr<CExecutionState> m_executionState = std::make_unique<CExecutionState>();
    // Made by createTempFile, removed by deleteTempFiles; under the mutex.
    P<IArray> m_tempFiles = newArray(10);
    // Every operation whose URIs are all "file" URIs goes here.
    P<IFileSystem> m_localFileSystem = createFileSystem();
};

} // namespace tessel::win32
