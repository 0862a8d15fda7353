#pragma once

#include "tessel/IBase.h"
#include "tessel/IEnum.h"
#include "tessel/IString.h"
#include "tessel/IWorkerManager.h"
#include "tessel/P.h"
#include "tessel/PFrail.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class IAction;
class IArray;
class ICopyFileProgessListener;
class IFileInformation;
class IProcessorInformation;
class IURI;
class IWorkLoopListener;
class COSVersionInfo;

// Follows a local copy made by `ISystem::makeLocalCopy`; returning false cancels it.
class ILocalCopyProgressListener : public virtual IBase {
public:
    virtual bool onLocalCopyProgress(const String& fileName, int64_t bytesRead, int64_t totalBytes) = 0;
};

// An entry of the system service's idle-callback list. Callers link their entries in
// themselves; the service calls each function with its user data and, when it goes,
// releases owned owners and deletes the entries.
struct SIdleCallback {
    PFrail<IBase> owner;
    void (*function)(void* userData) = nullptr;
    void* userData = nullptr;
    SIdleCallback* next = nullptr;
};

// The system service of the process: the root worker manager of the main thread with
// its message loops, posted actions and sub-system registry, and the machine's facts
// and file operations.
class ISystem : public virtual IWorkerManager {
public:
    virtual String getUserLanguage() = 0;
    virtual String getSystemLanguage() = 0;
    virtual String getComputerName() = 0;
    virtual uint32_t getProcessID() = 0;
    virtual COSVersionInfo getOSVersionInfo() = 0;
    virtual int32_t getProcessorCount() = 0;
    virtual P<IProcessorInformation> getProcessorInformation() = 0;
    virtual SIdleCallback** getIdleCallbacks() = 0;
    virtual void openWithShell(IURI* uri) = 0;

    // Sub systems are found by type name in any letter case; the null type name stands
    // for all of them.
    virtual void addSubSystem(const String& type, IBase* object) = 0;
    virtual bool removeSubSystem(const String& type, IBase* object) = 0;
    // CNoSuchObjectError when none is registered under the type.
    virtual P<IBase> getSubSystem(const String& type) = 0;
    virtual P<IBase> findSubSystem(const String& type) = 0;
    virtual P<IEnum> getSubSystems(const String& type) = 0;

    virtual P<IURI> getExecutableURI() = 0;
    virtual P<IURI> getAssociatedExecutable(IURI* uri) = 0;
    virtual P<IURI> getLocalAppDataFolder() = 0;
    virtual P<IURI> getDesktopFolder() = 0;
    virtual P<IURI> getCurrentFolder() = 0;
    virtual String getUserName() = 0;
    virtual P<IURI> getSpecialFolder(int32_t kind) = 0;
    virtual P<IURI> getSpecialFolderItem(int32_t kind) = 0;
    virtual P<IURI> getWindowsFolder() = 0;
    virtual P<IURI> getTempFolder() = 0;
    virtual P<IURI> createTempFile(const String& prefix, const String& suffix) = 0;
    virtual void deleteTempFiles() = 0;
    virtual P<IURI> createUniqueFile(IURI* folder, const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createTempFolder(const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createUniqueFolder(IURI* parent, const String& prefix, const String& suffix) = 0;
    // "\r\n", the same string object on every call.
    virtual String getLineSeparator() = 0;
    virtual bool exists(IURI* uri) = 0;
    virtual bool isFolder(IURI* uri) = 0;
    virtual uint64_t getFileSize(IURI* uri) = 0;
    virtual P<IFileInformation> getFileInformation(IURI* uri) = 0;
    virtual bool waitForFileAccess(IURI* uri, int32_t timeoutMs, int32_t intervalMs, bool mustExist) = 0;
    virtual void moveFile(IURI* source, IURI* target, bool replace, ICopyFileProgessListener* listener) = 0;
    virtual void moveFile(IURI* source, IURI* target, bool replace) = 0;
    virtual void moveFolder(IURI* source, IURI* target, bool replace) = 0;
    virtual void copyFile(IURI* source, IURI* target, bool overwrite, ICopyFileProgessListener* listener) = 0;
    virtual void copyFile(IURI* source, IURI* target, bool overwrite) = 0;
    // A "file" URI as it is; any other is copied into the local folder under a free name.
    // Null when no file system knows the URI or when the listener cancels.
    virtual P<IURI> makeLocalCopy(IURI* folder, IURI* uri, ILocalCopyProgressListener* listener) = 0;
    virtual bool deleteFile(IURI* uri) = 0;
    virtual bool deleteFileUndoable(IURI* uri) = 0;
    virtual bool deleteFolder(IURI* uri) = 0;
    virtual bool deleteNonEmptyFolder(IURI* uri) = 0;
    virtual bool deleteFolderUndoable(IURI* uri) = 0;
    virtual void createFolder(IURI* uri, bool failIfExists) = 0;
    virtual void createFolderPath(IURI* uri, bool failIfExists) = 0;

    // The loops run on the thread that made the service.
    // Until a stop is requested; at once when one was requested before.
    virtual void runMessageLoop() = 0;
    // Waits for something to happen on the thread and handles it.
    virtual void processNextMessage() = 0;
    // Handles what is waiting without waiting; false when nothing was.
    virtual bool processPendingMessage() = 0;
    // Any thread: the action runs on the service's thread in the next work cycle.
    virtual void postAction(IAction* action) = 0;
    // Any thread: ends the message loop, now and for good.
    virtual void requestStop() = 0;
    virtual bool isStopRequested() = 0;

    // Only stored for callers.
    virtual void setExitCode(int32_t code) = 0;
    virtual int32_t getExitCode() = 0;
    // The path service's conversions.
    virtual String toNativePath(const IURI& uri, bool allowOther) = 0;
    virtual P<IURI> toURI(const String& path) = 0;
    virtual bool isRelativePath(const String& path) = 0;
    virtual bool hasTouchInput() = 0;
    // Off: no timer drives the workers any more. On: a fresh one does.
    virtual void setTimerEnabled(bool on) = 0;
    // Listeners told when the loop is idle; main thread only.
    virtual void addWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual void addOwnedWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual bool removeWorkLoopListener(IWorkLoopListener* listener) = 0;
    // The displays of the desktop, of IDisplayInformation; none without a GUI.
    virtual P<IArray> getDisplayDevices() = 0;
    // The graphics adapters, of IGraphicsAdapter.
    virtual P<IArray> getGraphicsAdapters() = 0;
    // The Ethernet and Wi-Fi adapters, of INetworkAdapterInformation: no loopback,
    // tunnel or bridge.
    virtual P<IEnum> getNetworkAdapters() = 0;
    virtual String makeValidFileName(const String& name, const String& replacement) = 0;
    virtual String makeValidPath(const String& path, const String& replacement, bool allowDriveColon) = 0;
    virtual bool setExecutionState(uint32_t flags) = 0;
    virtual P<IURI> getTargetURI(IURI* source, IURI* sourceBase, IURI* targetFolder) = 0;
    virtual bool isProcessDPIAware() = 0;
    virtual int32_t getProcessDPIAwareness() = 0;
};

P<ISystem>& getSystem();

} // namespace tessel
