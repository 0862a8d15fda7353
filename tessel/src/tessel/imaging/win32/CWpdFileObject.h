#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/imaging/IImaging.h"
#include "tessel/imaging/win32/CWpdImagingDevice.h"
#include "tessel/imaging/win32/IWpdBackend.h"

#include <deque>

namespace tessel::imaging::win32 {

// An object on a device, read completely when it is made.
class CWpdFileObject : public CObject, public virtual IFileObject {
public:
    // CWpdImagingError "Could not get values of file object" when the device has no such
    // object. The service decides which URI form the object reports.
    CWpdFileObject(IWpdConnection* content, const std::u16string& deviceId, const std::u16string& objectId,
                   const std::u16string& parentPath, IImaging* imaging);

    int32_t getType() override { return m_folder ? 1 : 0; }
    bool isFile() override { return !m_folder; }
    bool isFolder() override { return m_folder; }
    bool hasSubFolders() override { return m_folder; }
    bool isFileSystemAncestor() override { return m_folder; }
    String getName() override;
    int64_t getSize() override { return m_size; }
    int64_t getAccessedTimeMicros() override { return 0; }
    int64_t getModifiedTimeMicros() override { return 0; }
    int64_t getCreatedTimeMicros() override { return 0; }
    void setCreatedTimeMicros(int64_t time) override;
    int32_t getAttributes() override { return 0; }
    void setAttributes(int32_t attributes) override;
    P<IURI> getURI() override;
    P<IURI> getIconURI(bool open) override;
    String getTypeName() override { return String(); }

    const std::u16string& getObjectId() const { return m_objectId; }
    const std::u16string& getDeviceId() const { return m_deviceId; }
    IWpdConnection* getContent() const { return m_content.get(); }
    IImaging* getImaging() const { return m_imaging.get(); }

private:
    P<IWpdConnection> m_content;
    std::u16string m_objectId;
    bool m_folder = false;
    std::u16string m_deviceId;
    std::u16string m_fullName;
    int64_t m_size = -1;
    P<IURI> m_uri;
    P<IURI> m_nameUri;
    P<IImaging> m_imaging;
};

// The root of a device.
class CWpdRootFileObject : public CObject, public virtual IFileObject {
public:
    explicit CWpdRootFileObject(CWpdImagingDevice* device);

    int32_t getType() override { return 1; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    bool hasSubFolders() override { return true; }
    bool isFileSystemAncestor() override { return true; }
    String getName() override { return m_device->getName(); }
    int64_t getSize() override { return -1; }
    int64_t getAccessedTimeMicros() override { return -1; }
    int64_t getModifiedTimeMicros() override { return -1; }
    int64_t getCreatedTimeMicros() override { return -1; }
    void setCreatedTimeMicros(int64_t) override {}
    int32_t getAttributes() override { return eFileReadOnly; }
    void setAttributes(int32_t) override {}
    P<IURI> getURI() override { return m_device->getRootUri(); }
    P<IURI> getIconURI(bool open) override;
    String getTypeName() override { return String(); }

private:
    P<CWpdImagingDevice> m_device;
};

// The children of a folder, walked forward once; between steps it is the current child.
class CWpdFileObjectCursor : public CObject, public virtual IFileObjectCursor {
public:
    CWpdFileObjectCursor(IWpdConnection* content, const std::u16string& folderPath);

    void append(CWpdFileObject* object) { m_pending.emplace_back(object); }

    bool next() override;
    // None unless the current object is a folder.
    P<IFileObjectCursor> getChildren() override;

    int32_t getType() override { return current().getType(); }
    bool isFile() override { return current().isFile(); }
    bool isFolder() override { return current().isFolder(); }
    bool hasSubFolders() override { return current().hasSubFolders(); }
    bool isFileSystemAncestor() override { return current().isFileSystemAncestor(); }
    String getName() override { return current().getName(); }
    int64_t getSize() override { return current().getSize(); }
    int64_t getAccessedTimeMicros() override { return current().getAccessedTimeMicros(); }
    int64_t getModifiedTimeMicros() override { return current().getModifiedTimeMicros(); }
    int64_t getCreatedTimeMicros() override { return current().getCreatedTimeMicros(); }
    void setCreatedTimeMicros(int64_t time) override { current().setCreatedTimeMicros(time); }
    int32_t getAttributes() override { return current().getAttributes(); }
    void setAttributes(int32_t attributes) override { current().setAttributes(attributes); }
    P<IURI> getURI() override { return current().getURI(); }
    P<IURI> getIconURI(bool open) override { return current().getIconURI(open); }
    String getTypeName() override { return current().getTypeName(); }

private:
    // CInvalidObjectStateError before the first and after the last step.
    CWpdFileObject& current();

    std::deque<P<CWpdFileObject>> m_pending;
    P<CWpdFileObject> m_current;
    P<IWpdConnection> m_content;
    std::u16string m_folderPath;
};

} // namespace tessel::imaging::win32
