#include "tessel/imaging/win32/CImaging.h"

#include "tessel/CConstArray.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/CException.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IFileSystemManager.h"
#include "tessel/IIcon.h"
#include "tessel/IFileSystemVolumeListener.h"
#include "tessel/IIconFactory.h"
#include "tessel/IInStream.h"
#include "tessel/IStreamManager.h"
#include "tessel/IURI.h"
#include "tessel/imaging/CImagingError.h"
#include "tessel/imaging/win32/CUdevDeviceMonitor.h"
#include "tessel/imaging/win32/CWpdFileObject.h"
#include "tessel/imaging/win32/CWpdFileOutStream.h"
#include "tessel/imaging/win32/CWpdMtpBackend.h"
#include "tessel/imaging/win32/util.h"
#include "tessel/win32/debugOutput.h"

#include <chrono>

namespace tessel::imaging::win32 {

namespace {

constexpr const char16_t* kUnit = u"tessel/src/tessel/imaging/win32/CImaging";

CWpdImagingError ownError(const std::u16string& message, const char16_t* name) {
    return CWpdImagingError(fromU16(message), String(name), 0, 0, String(u"unknown file"));
}

int64_t steadyMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isWpd(const IURI& uri) { return !uri.isEmpty() && uri.isScheme(String(u"wpd")); }

} // namespace

CImaging::CImaging(const P<IWpdBackend>& backend, bool watchDevices)
    : m_messageWindow(make<tessel::win32::CMessageWindow>()), m_backend(backend), m_clock(&steadyMillis) {
    if (!m_backend)
        throw CWpdImagingError(String(u"error creating the portable Device manager"), String(u"CWpdImagingError"),
                               int32_t(0x80040154u), __LINE__, String(kUnit));
    m_streamManager = getStreamManager();
    try {
        for (const std::u16string& id : enumerateDeviceIds(*m_backend)) {
            bool storage = false;
            listDevice(make<CWpdImagingDevice>(m_backend.get(), fromU16(id)), storage);
        }
    } catch (const CWpdImagingError&) {
        // Without a device list the service starts empty; arrivals fill it.
    }
    m_streamFactory = make<CWpdStreamFactory>(this, false);
    m_streamManager->addStreamFactory(m_streamFactory);
    m_messageWindow->addMessageListener(this);
    if (watchDevices) {
        // The monitor's thread only queues; the handling runs on this thread.
        m_monitor = std::make_unique<CUdevDeviceMonitor>(
            [this](bool arrival, const std::u16string& id) { queueDeviceChange(arrival, id); });
    }
}

CImaging::~CImaging() {
    m_monitor.reset();
    if (m_timer) {
        m_timer->stop();
        m_timer->removeListener(this);
        m_timer = nullptr;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_pendingConnects.clear();
    }
    m_messageWindow->removeMessageListener(this);
    if (m_streamFactory) {
        m_streamFactory->detach();
        m_streamManager->removeStreamFactory(m_streamFactory);
    }
    m_imagingDevices.clear();
    m_storageDevices.clear();
}

void CImaging::listDevice(const P<CWpdImagingDevice>& device, bool& storage) {
    storage = isStorageDevice(*m_backend, *device);
    (storage ? m_storageDevices : m_imagingDevices).push_back(device);
}

bool CImaging::isListed(const std::u16string& deviceId) {
    const String id = fromU16(deviceId);
    for (const auto* list : {&m_imagingDevices, &m_storageDevices}) {
        for (const P<CWpdImagingDevice>& device : *list) {
            if (device->getId() == id)
                return true;
        }
    }
    return false;
}

int32_t CImaging::getDeviceCount() {
    return int32_t(m_imagingDevices.size() + (m_hideMassStorage ? 0 : m_storageDevices.size()));
}

P<IImagingDevice> CImaging::getDevice(int32_t position) {
    if (position < 0)
        return nullptr;
    if (size_t(position) < m_imagingDevices.size())
        return m_imagingDevices[size_t(position)];
    const size_t storage = size_t(position) - m_imagingDevices.size();
    if (storage < m_storageDevices.size())
        return m_storageDevices[storage];
    return nullptr;
}

P<IFileObject> CImaging::findFileObject(const IURI& uri) {
    if (!isWpd(uri) || uri.isRelative())
        return nullptr;
    try {
        return getFileObject(uri);
    } catch (const CException&) {
        return nullptr;
    }
}

void CImaging::addListener(IImagingEventListener* listener, bool owning) {
    if (listener)
        m_eventListeners.add(listener, owning);
}

void CImaging::removeListener(IImagingEventListener* listener) { m_eventListeners.remove(listener); }

void CImaging::setDelayedConnectNotification(bool delayed) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (delayed == m_delayedConnect)
        return;
    m_delayedConnect = delayed;
    if (delayed) {
        if (!m_timer) {
            m_timer = make<tessel::win32::CWindowTimer>(kTimerPeriodMs);
            m_timer->addWeakListener(this);
        }
        return;
    }
    if (m_timer) {
        m_timer->stop();
        m_timer->removeListener(this);
        m_timer = nullptr;
    }
    std::multimap<int64_t, std::u16string> pending;
    pending.swap(m_pendingConnects);
    for (const auto& [time, id] : pending) {
        if (!id.empty())
            fireDeviceConnected(id);
    }
}

// Paths --------------------------------------------------------------------------------

P<IWpdConnection> CImaging::openConnection(const std::u16string& deviceId, const char16_t* creationMessage) {
    if (!m_backend)
        checkHResult(__LINE__, kUnit, kEFail, creationMessage);
    P<IWpdConnection> connection;
    checkHResult(__LINE__, kUnit, m_backend->openDevice(deviceId, connection), u"could not open device");
    if (!connection)
        checkHResult(__LINE__, kUnit, kEFail, u"could not get content from device");
    return connection;
}

P<IURI> CImaging::toObjectIdUri(const IURI& uri, bool copyWhenUntranslated) {
    P<IURI> fallback = copyWhenUntranslated ? uri.clone() : nullptr;
    if (!isWpd(uri))
        return fallback;
    const std::u16string deviceId = getDeviceId(uri);
    const std::u16string path = getDecodedPath(uri);
    const std::vector<std::u16string> tokens = splitPath(path);
    if (deviceId.empty() || tokens.empty())
        return fallback;
    try {
        P<IWpdConnection> connection = openConnection(deviceId, u"Error createding device");
        std::vector<std::u16string> ids;
        std::u16string parent = kRootObjectId;
        for (const std::u16string& token : tokens) {
            std::vector<std::u16string> children;
            checkHResult(__LINE__, kUnit, connection->enumObjects(parent, children),
                         u"could not create device content enum");
            const std::u16string* match = nullptr;
            for (const std::u16string& child : children) {
                if (child == token) {
                    match = &child;
                    break;
                }
            }
            if (!match) {
                for (const std::u16string& child : children) {
                    const std::u16string name = getObjectName(child, connection.get());
                    if (name != child && !name.empty() && name == token) {
                        match = &child;
                        break;
                    }
                }
            }
            if (!match)
                throw ownError(u"path token not found on device", u"CWpdImagingError");
            ids.push_back(*match);
            parent = *match;
        }
        return makeWpdUri(joinPath(ids, path), deviceId);
    } catch (const CException&) {
        return fallback;
    }
}

P<IURI> CImaging::toNameUri(const IURI& uri, bool copyWhenUntranslated) {
    P<IURI> fallback = copyWhenUntranslated ? uri.clone() : nullptr;
    if (!isWpd(uri))
        return fallback;
    const std::u16string deviceId = getDeviceId(uri);
    const std::u16string path = getDecodedPath(uri);
    const std::vector<std::u16string> tokens = splitPath(path);
    if (deviceId.empty() || tokens.empty())
        return fallback;
    try {
        P<IWpdConnection> connection = openConnection(deviceId, u"Error creating device");
        std::vector<std::u16string> names;
        for (const std::u16string& token : tokens) {
            std::u16string name = getObjectName(token, connection.get());
            if (name == token && !copyWhenUntranslated)
                return nullptr;
            names.push_back(std::move(name));
        }
        return makeWpdUri(joinPath(names, path), deviceId);
    } catch (const CException&) {
        return fallback;
    }
}

// File system --------------------------------------------------------------------------

bool CImaging::isURISupported(const IURI& uri) { return isWpd(uri); }

bool CImaging::isVolumeIDSupported(const String& id) {
    try {
        return findDevice(toU16(id)) != nullptr;
    } catch (const CException&) {
        return false;
    }
}

P<IFileSystemVolume> CImaging::getVolume(const IURI& uri) {
    if (!isWpd(uri) || uri.isRelative())
        return nullptr;
    const std::u16string id = getDeviceId(uri);
    if (id.empty())
        return nullptr;
    P<CWpdImagingDevice> device = findDevice(id);
    return device ? device->getVolume() : nullptr;
}

P<IFileSystemVolume> CImaging::getVolumeByID(const String& id) {
    P<CWpdImagingDevice> device = findDevice(toU16(id));
    if (!device)
        throw CInvalidVolumeIDError(id);
    return device->getVolume();
}

P<IConstEnum> CImaging::getVolumes(const String&) {
    P<CConstArray> volumes = newConstArray();
    for (const P<CWpdImagingDevice>& device : m_imagingDevices)
        volumes->add(device->getVolume().get());
    if (!m_hideMassStorage) {
        for (const P<CWpdImagingDevice>& device : m_storageDevices)
            volumes->add(device->getVolume().get());
    }
    return volumes->getEnum();
}

void CImaging::addFrailVolumeListener(IFileSystemVolumeListener* listener) {
    if (listener)
        m_volumeListeners.add(listener, false);
}

void CImaging::addVolumeListener(IFileSystemVolumeListener* listener) {
    if (listener)
        m_volumeListeners.add(listener, true);
}

void CImaging::removeVolumeListener(IFileSystemVolumeListener* listener) { m_volumeListeners.remove(listener); }

int64_t CImaging::getAvailableSpace(const IURI& uri) {
    try {
        if (!isWpd(uri) || !uri.isFolder())
            return -1;
        P<IURI> translated = toObjectIdUri(uri, true);
        const std::u16string deviceId = getDeviceId(*translated);
        if (deviceId.empty())
            return -1;
        std::vector<std::u16string> ids = splitPath(getDecodedPath(*translated));
        P<IWpdConnection> connection = openConnection(deviceId, u"Error creating device");
        for (;;) {
            const std::u16string object = ids.empty() ? std::u16string(kRootObjectId) : ids.back();
            SWpdObjectValues values;
            checkHResult(__LINE__, kUnit, connection->getValues(object, values), u"could not get free space");
            if (values.freeSpace)
                return int64_t(*values.freeSpace);
            if (ids.empty())
                return -1;
            ids.pop_back();
        }
    } catch (const CException&) {
        return -1;
    }
}

P<IConstEnum> CImaging::getRootURIs() {
    P<CConstArray> roots = newConstArray();
    for (const P<CWpdImagingDevice>& device : m_imagingDevices)
        roots->add(device->getRootUri().get());
    if (!m_hideMassStorage) {
        for (const P<CWpdImagingDevice>& device : m_storageDevices)
            roots->add(device->getRootUri().get());
    }
    return roots->getEnum();
}

P<IConstEnum> CImaging::getURIChain(const IURI& uri) {
    P<CConstArray> chain = newConstArray();
    if (!isWpd(uri))
        return chain->getEnum();
    const std::u16string deviceId = getDeviceId(uri);
    const std::vector<std::u16string> elements = splitPath(getDecodedPath(uri));
    chain->add(makeWpdUri(u"/", deviceId).get());
    std::vector<std::u16string> prefix;
    for (size_t i = 0; i < elements.size(); ++i) {
        prefix.push_back(elements[i]);
        const bool last = i + 1 == elements.size();
        chain->add(makeWpdUri(joinPath(prefix, last && !uri.isFolder() ? u"/x" : u"/x/"), deviceId).get());
    }
    return chain->getEnum();
}

P<IFileObjectCursor> CImaging::createFolderCursor(const IURI& uri, const String&) {
    if (!isWpd(uri))
        return nullptr;
    P<IURI> translated = toObjectIdUri(uri, false);
    if (!translated) {
        if (!splitPath(getDecodedPath(uri)).empty())
            return nullptr;
        translated = uri.clone();
    }
    const std::u16string deviceId = getDeviceId(*translated);
    if (deviceId.empty())
        return nullptr;
    P<IWpdConnection> connection = openConnection(deviceId, u"Error createding device");
    const std::u16string path = getDecodedPath(*translated);
    const std::vector<std::u16string> elements = splitPath(path);
    std::vector<std::u16string> ids;
    if (elements.empty())
        checkHResult(__LINE__, kUnit, connection->enumObjects(kRootObjectId, ids),
                     u"could not create device root content enum");
    else
        checkHResult(__LINE__, kUnit, connection->enumObjects(elements.back(), ids),
                     u"could not create device content enum");
    P<CWpdFileObjectCursor> cursor = make<CWpdFileObjectCursor>(connection.get(), path);
    for (const std::u16string& id : ids)
        cursor->append(make<CWpdFileObject>(connection.get(), deviceId, id, path, this).get());
    return cursor;
}

P<IFileObjectCursor> CImaging::createFolderCursor(const IURI& uri) { return createFolderCursor(uri, String(u"")); }

bool CImaging::isVirtualURI(const IURI&) { return true; }

P<IFileObject> CImaging::getFileObject(const IURI& uri) {
    if (!isWpd(uri))
        return nullptr;
    P<IURI> translated = toObjectIdUri(uri, true);
    const std::u16string deviceId = getDeviceId(*translated);
    if (deviceId.empty())
        return nullptr;
    P<IWpdConnection> connection = openConnection(deviceId, u"Error createding device");
    std::vector<std::u16string> elements = splitPath(getDecodedPath(*translated));
    if (elements.empty()) {
        P<CWpdImagingDevice> device = findDevice(deviceId);
        return device ? make<CWpdRootFileObject>(device.get()) : nullptr;
    }
    const std::u16string objectId = elements.back();
    elements.pop_back();
    return make<CWpdFileObject>(connection.get(), deviceId, objectId, elements.empty() ? std::u16string(u"/") : joinPath(elements, u"/x/"),
                                this);
}

P<IIcon> CImaging::getIcon() {
    P<IIconFactory> icons = getIconFactory();
    return icons->tryLoadIcon(*icons->getStandardIconURI(6), 16, 16);
}

P<IStreamFactory> CImaging::getStreamFactory(IBase*) { return make<CWpdStreamFactory>(this, true); }

P<IFileInformation> CImaging::getFileInformation(const IURI&) {
    throw CMethodNotImplementedError(String(u"CImaging::getFileInformation"), this);
}

void CImaging::copyFile(const IURI& source, const IURI& destination, bool, ICopyFileProgessListener* listener) {
    if (source.isEmpty() || destination.isEmpty() || source.isFolder() || destination.isFolder())
        throw CInvalidArgError();
    if (!isWpd(destination))
        throw CMethodNotImplementedError(String(u"CImaging::copyFile"), this);
    P<CWpdFileOutStream> output = make<CWpdFileOutStream>(this, destination);
    output->setSourceUri(source);
    P<IInStream> input = getStreamManager()->createInStream(source, eShareRead);
    bool complete = false;
    try {
        complete = copyStreamWithProgress(*input, *output, listener, output->getBlockSize());
        input->close();
        if (complete)
            output->close();
        else
            output->revert();
    } catch (...) {
        // A failed copy goes the way of a stopped one: nothing half-written stays.
        try {
            input->close();
        } catch (const CException&) {
        }
        output->revert();
        if (findFileObject(destination))
            deleteFile(destination, false);
        throw;
    }
    if (!complete && findFileObject(destination))
        deleteFile(destination, false);
}

bool CImaging::deleteFile(const IURI& uri, bool) { return deleteObject(uri, true, false); }

bool CImaging::deleteFolder(const IURI& uri, bool) { return deleteObject(uri, false, false); }

bool CImaging::deleteNonEmptyFolder(const IURI& uri, bool) { return deleteObject(uri, false, true); }

bool CImaging::deleteObject(const IURI& uri, bool isFile, bool recursive) {
    if (!isWpd(uri) || uri.isRelative())
        return false;
    P<IURI> translated = toObjectIdUri(uri, true);
    if (!translated)
        return false;
    P<IFileObject> object = findFileObject(*translated);
    if (!object)
        return true;
    if (object->isFolder() == isFile)
        return false;
    const std::u16string deviceId = getDeviceId(*translated);
    const std::u16string objectId = lastPathElement(*translated);
    if (deviceId.empty() || objectId.empty())
        return false;
    P<IWpdConnection> connection = openConnection(deviceId, u"Error createding device");
    checkHResult(__LINE__, kUnit, connection->deleteObject(objectId, recursive), u"could not delete the file");
    return true;
}

bool CImaging::createFolder(const IURI& uri, bool failIfExists) {
    if (!isWpd(uri) || uri.isRelative())
        return false;
    const std::u16string deviceId = getDeviceId(uri);
    std::vector<std::u16string> elements = splitPath(getDecodedPath(uri));
    if (elements.empty() || deviceId.empty())
        return false;
    const std::u16string name = elements.back();
    elements.pop_back();
    P<IURI> parent = toObjectIdUri(*makeWpdUri(joinPath(elements, u"/x/"), deviceId), true);
    P<IFileObject> parentObject = findFileObject(*parent);
    if (!parentObject || parentObject->isFile())
        return false;
    const std::u16string parentLast = lastPathElement(*parent);
    const std::u16string parentId = parentLast.empty() ? std::u16string(kRootObjectId) : parentLast;
    if (findFileObject(uri)) {
        if (failIfExists)
            throw ownError(u"The folder does already exist.", u"CImaging::createFolder");
        return false;
    }
    P<IWpdConnection> connection = openConnection(deviceId, u"Error createding device");
    std::u16string newId;
    checkHResult(__LINE__, kUnit, connection->createFolder(parentId, name, newId), u"could not create folder");
    return true;
}

// Arrival and removal ------------------------------------------------------------------

void CImaging::queueDeviceChange(bool arrival, const std::u16string& deviceId) {
    {
        std::lock_guard<std::mutex> lock(m_changesMutex);
        m_changes.emplace_back(arrival, deviceId);
    }
    m_messageWindow->postMessage(kDeviceChangeMessage, arrival ? kDeviceArrival : kDeviceRemoveComplete, 0);
}

void CImaging::onMessage(uint32_t message, uintptr_t wParam, intptr_t) {
    if (message != kDeviceChangeMessage || (wParam != kDeviceArrival && wParam != kDeviceRemoveComplete))
        return;
    std::vector<std::pair<bool, std::u16string>> changes;
    {
        std::lock_guard<std::mutex> lock(m_changesMutex);
        if (m_changes.empty())
            return;
        changes.push_back(std::move(m_changes.front()));
        m_changes.erase(m_changes.begin());
    }
    for (const auto& [arrival, id] : changes) {
        if (arrival)
            handleArrival(id);
        else
            handleRemoval(id);
    }
}

void CImaging::handleArrival(const std::u16string& deviceId) {
    try {
        checkHResult(__LINE__, kUnit, m_backend->refreshDeviceList(), u"error while refreshing the device list");
        // udev reports a device more than once (add, bind); one listing is enough.
        if (isListed(deviceId))
            return;
        bool storage = false;
        listDevice(make<CWpdImagingDevice>(m_backend.get(), fromU16(deviceId)), storage);
        if (storage && m_hideMassStorage)
            return;
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (!m_delayedConnect) {
            fireDeviceConnected(deviceId);
            return;
        }
        m_pendingConnects.emplace(m_clock(), deviceId);
        if (m_timer && !m_timer->isRunning())
            m_timer->start();
    } catch (const CException&) {
    }
}

void CImaging::handleRemoval(const std::u16string& deviceId) {
    try {
        P<CWpdImagingDevice> device;
        const String id = fromU16(deviceId);
        bool removed = false;
        for (auto* list : {&m_imagingDevices, &m_storageDevices}) {
            for (auto it = list->begin(); it != list->end() && !removed; ++it) {
                if ((*it)->getId() == id) {
                    device = *it;
                    list->erase(it);
                    removed = true;
                    break;
                }
            }
        }
        {
            std::lock_guard<std::recursive_mutex> lock(m_lock);
            for (auto it = m_pendingConnects.begin(); it != m_pendingConnects.end(); ++it) {
                if (it->second == deviceId) {
                    m_pendingConnects.erase(it);
                    break;
                }
            }
        }
        checkHResult(__LINE__, kUnit, m_backend->refreshDeviceList(),
                     u"error while refreshing the device list during disconnect");
        if (device)
            fireDeviceDisconnected(device);
    } catch (const CWpdImagingError& error) {
        std::u16string text = u"tessel::CImaging -> Error on remove device: ";
        text += toU16(error.getMessage());
        text += u"\n";
        tessel::win32::writeDebugOutput(text.c_str());
    }
}

void CImaging::onTimer(tessel::win32::CWindowTimer*) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_pendingConnects.empty()) {
        if (m_timer && m_timer->isRunning())
            m_timer->stop();
        return;
    }
    deliverPending(m_clock() - kConnectDelayMs);
}

void CImaging::deliverPending(int64_t cutOff) {
    std::vector<std::u16string> due;
    while (!m_pendingConnects.empty() && m_pendingConnects.begin()->first <= cutOff) {
        due.push_back(m_pendingConnects.begin()->second);
        m_pendingConnects.erase(m_pendingConnects.begin());
    }
    for (const std::u16string& id : due) {
        if (id.empty())
            continue;
        try {
            fireDeviceConnected(id);
        } catch (const CException&) {
            // A device gone before its announcement is not announced.
        }
    }
}

P<CWpdImagingDevice> CImaging::findDevice(const std::u16string& deviceId) {
    const String id = fromU16(deviceId);
    for (const auto* list : {&m_imagingDevices, &m_storageDevices}) {
        for (const P<CWpdImagingDevice>& device : *list) {
            if (device->getId() == id)
                return device;
        }
    }
    if (deviceId.empty())
        return nullptr;
    for (const std::u16string& known : enumerateDeviceIds(*m_backend)) {
        if (known == deviceId) {
            P<CWpdImagingDevice> device = make<CWpdImagingDevice>(m_backend.get(), id);
            bool storage = false;
            listDevice(device, storage);
            return device;
        }
    }
    return nullptr;
}

void CImaging::fireDeviceConnected(const std::u16string& deviceId) {
    P<CWpdImagingDevice> device = findDevice(deviceId);
    if (!device)
        throw ownError(u"could not find device with id: " + deviceId, u"CImaging::fireDeviceConnected");
    for (int32_t i = 0; i < m_eventListeners.getCount(); ++i) {
        P<IImagingEventListener> listener = m_eventListeners.get(i);
        if (listener)
            listener->onDeviceConnected(device);
    }
    P<IFileSystemVolume> volume = device->getVolume();
    for (int32_t i = 0; i < m_volumeListeners.getCount(); ++i) {
        P<IFileSystemVolumeListener> listener = m_volumeListeners.get(i);
        if (listener)
            listener->onVolumeArrival(*this, *volume);
    }
}

void CImaging::fireDeviceDisconnected(const P<CWpdImagingDevice>& device) {
    for (int32_t i = 0; i < m_eventListeners.getCount(); ++i) {
        P<IImagingEventListener> listener = m_eventListeners.get(i);
        if (listener)
            listener->onDeviceDisconnected(device);
    }
    P<IFileSystemVolume> volume = device->getVolume();
    for (int32_t i = 0; i < m_volumeListeners.getCount(); ++i) {
        P<IFileSystemVolumeListener> listener = m_volumeListeners.get(i);
        if (listener)
            listener->onVolumeRemoval(*this, *volume);
    }
}

P<IImaging> CImaging::create() {
    P<CImaging> imaging = make<CImaging>(createMtpBackend(), true);
    getFileSystemManager()->addFileSystem(imaging.get());
    return imaging;
}

P<IStreamFactory> createWpdStreamFactory() {
    P<IImaging> imaging = getImaging();
    return make<CWpdStreamFactory>(dynamic_cast<CImaging*>(imaging.get()), true);
}

} // namespace tessel::imaging::win32

namespace tessel::imaging {

P<IImaging>& getImaging() {
    static char key;
    return CGlobalObjFactory::access<IImaging>(&key, &win32::CImaging::create);
}

} // namespace tessel::imaging
