#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/TFrailArray.h"
#include "tessel/imaging/IImaging.h"
#include "tessel/imaging/IImagingEventListener.h"
#include "tessel/imaging/win32/CWpdImagingDevice.h"
#include "tessel/imaging/win32/IWpdBackend.h"
#include "tessel/win32/CMessageWindow.h"
#include "tessel/win32/CWindowTimer.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tessel {
class IFileSystemVolumeListener;
class IStreamFactory;
class IStreamManager;
} // namespace tessel

namespace tessel::imaging::win32 {

class CUdevDeviceMonitor;
class CWpdStreamFactory;

// The imaging service: the portable devices of the machine, their arrival and removal,
// and the file system of "wpd" URIs. Devices are reached through a backend (libmtp on
// the machine); arrivals and removals come from a udev monitor thread and are handled on
// the thread that made the service, through its message window.
class CImaging : public CObject,
                 public virtual IImaging,
                 public virtual tessel::win32::CMessageWindow::IMessageListener,
                 public virtual tessel::win32::CWindowTimer::ITimerListener {
public:
    static constexpr uint32_t kDeviceChangeMessage = 0x219;
    static constexpr uintptr_t kDeviceArrival = 0x8000;
    static constexpr uintptr_t kDeviceRemoveComplete = 0x8004;
    // Arrivals are announced once they are this old, looked at every kTimerPeriodMs.
    static constexpr int64_t kConnectDelayMs = 500;
    static constexpr int32_t kTimerPeriodMs = 250;

    // Lists the backend's devices and registers the stream factory of "wpd" URIs with
    // the stream manager. With watchDevices a udev monitor reports arrivals and removals.
    CImaging(const P<IWpdBackend>& backend, bool watchDevices);
    ~CImaging() override;

    // The service over libmtp, registered with the file system manager.
    static P<IImaging> create();

    // IImaging
    int32_t getDeviceCount() override;
    P<IImagingDevice> getDevice(int32_t position) override;
    P<IFileObject> findFileObject(const IURI& uri) override;
    void addListener(IImagingEventListener* listener, bool owning) override;
    void removeListener(IImagingEventListener* listener) override;
    void setDelayedConnectNotification(bool delayed) override;
    bool getUseNameUris() override { return m_useNameUris; }
    void setUseNameUris(bool useNames) override { m_useNameUris = useNames; }
    P<IURI> toObjectIdUri(const IURI& uri, bool copyWhenUntranslated) override;
    P<IURI> toNameUri(const IURI& uri, bool copyWhenUntranslated) override;
    bool getHideMassStorage() override { return m_hideMassStorage; }
    void setHideMassStorage(bool hide) override { m_hideMassStorage = hide; }

    // IFileSystem
    bool isURISupported(const IURI& uri) override;
    bool isVolumeIDSupported(const String& id) override;
    P<IFileSystemVolume> getVolume(const IURI& uri) override;
    P<IFileSystemVolume> getVolumeByID(const String& id) override;
    P<IConstEnum> getVolumes(const String& scheme) override;
    void addFrailVolumeListener(IFileSystemVolumeListener* listener) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    // The free bytes of the storage holding a folder URI; -1 for anything else.
    int64_t getAvailableSpace(const IURI& uri) override;
    P<IConstEnum> getRootURIs() override;
    P<IConstEnum> getURIChain(const IURI& uri) override;
    // The filter is not applied.
    P<IFileObjectCursor> createFolderCursor(const IURI& uri, const String& filter) override;
    P<IFileObjectCursor> createFolderCursor(const IURI& uri) override;
    bool isVirtualURI(const IURI& uri) override;
    P<IFileObject> getFileObject(const IURI& uri) override;
    P<IIcon> getIcon() override;
    P<IStreamFactory> getStreamFactory(IBase* context) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    // Copies a file onto a device. A copy the listener stops or that fails leaves no file.
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool failIfExists) override;

    // Device changes: the monitor queues them from its thread and posts a message; the
    // message handler handles them on the service's thread.
    void queueDeviceChange(bool arrival, const std::u16string& deviceId);
    void onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void onTimer(tessel::win32::CWindowTimer* timer) override;
    void handleArrival(const std::u16string& deviceId);
    void handleRemoval(const std::u16string& deviceId);
    // CWpdImagingError "could not find device with id: <id>" for an unknown id.
    void fireDeviceConnected(const std::u16string& deviceId);
    void fireDeviceDisconnected(const P<CWpdImagingDevice>& device);
    // The listed device with the id, else one the backend reports now (then listed).
    P<CWpdImagingDevice> findDevice(const std::u16string& deviceId);

    tessel::win32::CMessageWindow* getMessageWindow() const { return m_messageWindow.get(); }
    // The millisecond clock of the delayed announcements; tests set their own.
    void setClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }

    // A connection to the device; a failure raises CWpdImagingError with the message for
    // the missing device object, or "could not open device".
    P<IWpdConnection> openConnection(const std::u16string& deviceId, const char16_t* creationMessage);
    IWpdBackend* getBackend() const { return m_backend.get(); }

private:
    bool deleteObject(const IURI& uri, bool isFile, bool recursive);
    void listDevice(const P<CWpdImagingDevice>& device, bool& storage);
    bool isListed(const std::u16string& deviceId);
    void deliverPending(int64_t cutOff);

    std::vector<P<CWpdImagingDevice>> m_imagingDevices;
    std::vector<P<CWpdImagingDevice>> m_storageDevices;
    TFrailArray<IImagingEventListener> m_eventListeners;
    TFrailArray<IFileSystemVolumeListener> m_volumeListeners;
    P<CWpdStreamFactory> m_streamFactory;
    P<tessel::win32::CMessageWindow> m_messageWindow;
    P<IWpdBackend> m_backend;
    P<IStreamManager> m_streamManager;
    bool m_delayedConnect = false;
    P<tessel::win32::CWindowTimer> m_timer;
    std::recursive_mutex m_lock;
    std::multimap<int64_t, std::u16string> m_pendingConnects;
    bool m_useNameUris = false;
    bool m_hideMassStorage = true;
    std::function<int64_t()> m_clock;

    std::mutex m_changesMutex;
    std::vector<std::pair<bool, std::u16string>> m_changes;
    std::unique_ptr<CUdevDeviceMonitor> m_monitor;
};

// A new stream factory for "wpd" URIs, over the process-wide imaging service.
P<IStreamFactory> createWpdStreamFactory();

} // namespace tessel::imaging::win32
