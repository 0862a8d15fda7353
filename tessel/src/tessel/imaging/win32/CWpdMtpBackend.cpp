#include "tessel/imaging/win32/CWpdMtpBackend.h"

#include "tessel/imaging/win32/util.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <libmtp.h>
#include <libudev.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace tessel::imaging::win32 {

namespace {

std::string toUtf8(const std::u16string& text) {
    String utf8 = toUTF8(fromU16(text));
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

std::u16string fromUtf8(const char* text) { return text ? toU16(fromUTF8(text)) : std::u16string(); }

// A decimal handle; false for anything else.
bool parseHandle(const std::u16string& text, uint32_t& value) {
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t number = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + uint64_t(c - u'0');
    }
    if (number > 0xFFFFFFFFu)
        return false;
    value = uint32_t(number);
    return true;
}

std::u16string handleText(uint32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

uint16_t parseHex16(const char* text) {
    if (!text)
        return 0;
    return uint16_t(std::strtoul(text, nullptr, 16));
}

struct SOpenDevice {
    LIBMTP_mtpdevice_t* device = nullptr;
    ~SOpenDevice() {
        if (device)
            LIBMTP_Release_Device(device);
    }
};

class CMtpShared {
public:
    std::mutex mutex;
    std::map<std::u16string, std::shared_ptr<SOpenDevice>> open;
};

class CMtpWriter : public CObject, public virtual IWpdObjectWriter {
public:
    CMtpWriter(std::shared_ptr<CMtpShared> shared, std::shared_ptr<SOpenDevice> device, uint32_t parent,
               uint32_t storage, std::string name)
        : m_shared(std::move(shared)), m_device(std::move(device)), m_parent(parent), m_storage(storage),
          m_name(std::move(name)), m_file(std::tmpfile()) {}
    ~CMtpWriter() override { revert(); }

    int32_t write(const void* data, int32_t count) override {
        if (!m_file || count < 0)
            return kEFail;
        if (count > 0 && std::fwrite(data, 1, size_t(count), m_file) != size_t(count))
            return kEFail;
        m_size += uint64_t(count);
        return kSOk;
    }
    int32_t commit() override {
        if (!m_file || std::fflush(m_file) != 0 || lseek(fileno(m_file), 0, SEEK_SET) != 0)
            return kEFail;
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        LIBMTP_file_t* file = LIBMTP_new_file_t();
        file->filename = strdup(m_name.c_str());
        file->filesize = m_size;
        file->filetype = LIBMTP_FILETYPE_UNKNOWN;
        file->parent_id = m_parent;
        file->storage_id = m_storage;
        const int result = LIBMTP_Send_File_From_File_Descriptor(m_device->device, fileno(m_file), file, nullptr,
                                                                 nullptr);
        LIBMTP_destroy_file_t(file);
        if (result != 0)
            LIBMTP_Clear_Errorstack(m_device->device);
        std::fclose(m_file);
        m_file = nullptr;
        return result == 0 ? kSOk : kEFail;
    }
    void revert() override {
        if (m_file) {
            std::fclose(m_file);
            m_file = nullptr;
        }
    }
    int32_t getOptimalBlockSize() override { return 1 << 20; }

private:
    std::shared_ptr<CMtpShared> m_shared;
    std::shared_ptr<SOpenDevice> m_device;
    uint32_t m_parent;
    uint32_t m_storage;
    std::string m_name;
    std::FILE* m_file;
    uint64_t m_size = 0;
};

class CMtpConnection : public CObject, public virtual IWpdConnection {
public:
    CMtpConnection(std::shared_ptr<CMtpShared> shared, std::shared_ptr<SOpenDevice> device)
        : m_shared(std::move(shared)), m_device(std::move(device)) {}

    int32_t enumObjects(const std::u16string& parentId, std::vector<std::u16string>& children) override {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        children.clear();
        LIBMTP_mtpdevice_t* device = m_device->device;
        if (parentId == kRootObjectId) {
            if (LIBMTP_Get_Storage(device, LIBMTP_STORAGE_SORTBY_NOTSORTED) != 0) {
                LIBMTP_Clear_Errorstack(device);
                return kEFail;
            }
            for (LIBMTP_devicestorage_t* s = device->storage; s; s = s->next)
                children.push_back(handleText(s->id));
            return kSOk;
        }
        uint32_t storage = 0;
        uint32_t parent = 0;
        if (!locate(parentId, storage, parent))
            return kENotFound;
        LIBMTP_file_t* files = LIBMTP_Get_Files_And_Folders(device, storage, parent);
        while (files) {
            children.push_back(handleText(files->item_id));
            LIBMTP_file_t* next = files->next;
            LIBMTP_destroy_file_t(files);
            files = next;
        }
        LIBMTP_Clear_Errorstack(device);
        return kSOk;
    }

    int32_t getValues(const std::u16string& objectId, SWpdObjectValues& values) override {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        values = SWpdObjectValues();
        LIBMTP_mtpdevice_t* device = m_device->device;
        if (objectId == kRootObjectId) {
            char* name = LIBMTP_Get_Friendlyname(device);
            if (name && *name)
                values.name = fromUtf8(name);
            std::free(name);
            values.folder = true;
            return kSOk;
        }
        if (LIBMTP_devicestorage_t* storage = findStorage(objectId)) {
            if (storage->StorageDescription)
                values.name = fromUtf8(storage->StorageDescription);
            values.folder = true;
            values.freeSpace = storage->FreeSpaceInBytes;
            return kSOk;
        }
        uint32_t handle = 0;
        if (!parseHandle(objectId, handle))
            return kENotFound;
        LIBMTP_file_t* file = LIBMTP_Get_Filemetadata(device, handle);
        if (!file) {
            LIBMTP_Clear_Errorstack(device);
            return kENotFound;
        }
        if (file->filename) {
            values.name = fromUtf8(file->filename);
            values.originalFileName = values.name;
        }
        values.folder = file->filetype == LIBMTP_FILETYPE_FOLDER;
        if (!values.folder)
            values.size = file->filesize;
        LIBMTP_destroy_file_t(file);
        return kSOk;
    }

    int32_t createFolder(const std::u16string& parentId, const std::u16string& name, std::u16string& newId) override {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        uint32_t storage = 0;
        uint32_t parent = 0;
        if (!locate(parentId, storage, parent))
            return kENotFound;
        std::string folderName = toUtf8(name);
        const uint32_t id = LIBMTP_Create_Folder(m_device->device, folderName.data(), parent, storage);
        if (id == 0) {
            LIBMTP_Clear_Errorstack(m_device->device);
            return kEFail;
        }
        newId = handleText(id);
        return kSOk;
    }

    int32_t deleteObject(const std::u16string& objectId, bool recursive) override {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        uint32_t storage = 0;
        uint32_t handle = 0;
        if (findStorage(objectId) || !locate(objectId, storage, handle))
            return kEFail;
        return deleteHandle(storage, handle, recursive) ? kSOk : kEFail;
    }

    int32_t createObjectWriter(const std::u16string& parentId, const std::u16string& name,
                               P<IWpdObjectWriter>& writer) override {
        uint32_t storage = 0;
        uint32_t parent = 0;
        {
            std::lock_guard<std::mutex> lock(m_shared->mutex);
            if (!locate(parentId, storage, parent))
                return kENotFound;
        }
        P<CMtpWriter> made = make<CMtpWriter>(m_shared, m_device, parent, storage, toUtf8(name));
        writer = made;
        return kSOk;
    }

private:
    LIBMTP_devicestorage_t* findStorage(const std::u16string& id) {
        uint32_t handle = 0;
        if (!parseHandle(id, handle))
            return nullptr;
        LIBMTP_mtpdevice_t* device = m_device->device;
        if (!device->storage)
            LIBMTP_Get_Storage(device, LIBMTP_STORAGE_SORTBY_NOTSORTED);
        for (LIBMTP_devicestorage_t* s = device->storage; s; s = s->next) {
            if (s->id == handle)
                return s;
        }
        return nullptr;
    }

    // The storage and the parent handle under which the children of the object live.
    bool locate(const std::u16string& id, uint32_t& storage, uint32_t& parent) {
        if (LIBMTP_devicestorage_t* s = findStorage(id)) {
            storage = s->id;
            parent = LIBMTP_FILES_AND_FOLDERS_ROOT;
            return true;
        }
        uint32_t handle = 0;
        if (!parseHandle(id, handle))
            return false;
        LIBMTP_file_t* file = LIBMTP_Get_Filemetadata(m_device->device, handle);
        if (!file) {
            LIBMTP_Clear_Errorstack(m_device->device);
            return false;
        }
        storage = file->storage_id;
        parent = handle;
        LIBMTP_destroy_file_t(file);
        return true;
    }

    bool deleteHandle(uint32_t storage, uint32_t handle, bool recursive) {
        LIBMTP_mtpdevice_t* device = m_device->device;
        LIBMTP_file_t* files = LIBMTP_Get_Files_And_Folders(device, storage, handle);
        bool ok = true;
        if (files && !recursive)
            ok = false;
        while (files) {
            if (ok)
                ok = deleteHandle(storage, files->item_id, true);
            LIBMTP_file_t* next = files->next;
            LIBMTP_destroy_file_t(files);
            files = next;
        }
        if (ok && LIBMTP_Delete_Object(device, handle) != 0)
            ok = false;
        LIBMTP_Clear_Errorstack(device);
        return ok;
    }

    std::shared_ptr<CMtpShared> m_shared;
    std::shared_ptr<SOpenDevice> m_device;
};

class CWpdMtpBackend : public CObject, public virtual IWpdBackend {
public:
    CWpdMtpBackend() : m_shared(std::make_shared<CMtpShared>()) { LIBMTP_Init(); }

    int32_t enumerateDeviceIds(std::vector<std::u16string>& ids) override {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        ids.clear();
        for (const SRaw& raw : detect())
            ids.push_back(raw.id);
        return kSOk;
    }

    int32_t refreshDeviceList() override {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        std::vector<SRaw> present = detect();
        for (auto it = m_shared->open.begin(); it != m_shared->open.end();) {
            bool found = false;
            for (const SRaw& raw : present)
                found = found || raw.id == it->first;
            it = found ? std::next(it) : m_shared->open.erase(it);
        }
        return kSOk;
    }

    int32_t getDeviceFacts(const std::u16string& deviceId, SWpdDeviceFacts& facts) override {
        std::shared_ptr<SOpenDevice> device;
        const int32_t result = openLocked(deviceId, device);
        if (result != kSOk)
            return result;
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        auto take = [](char* text) {
            std::u16string value = fromUtf8(text);
            std::free(text);
            return value;
        };
        facts.friendlyName = take(LIBMTP_Get_Friendlyname(device->device));
        facts.manufacturer = take(LIBMTP_Get_Manufacturername(device->device));
        facts.description = take(LIBMTP_Get_Modelname(device->device));
        return kSOk;
    }

    int32_t openDevice(const std::u16string& deviceId, P<IWpdConnection>& connection) override {
        std::shared_ptr<SOpenDevice> device;
        const int32_t result = openLocked(deviceId, device);
        if (result == kSOk)
            connection = make<CMtpConnection>(m_shared, device);
        return result;
    }

private:
    struct SRaw {
        std::u16string id;
        LIBMTP_raw_device_t raw;
    };

    int32_t openLocked(const std::u16string& deviceId, std::shared_ptr<SOpenDevice>& device) {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        auto it = m_shared->open.find(deviceId);
        if (it != m_shared->open.end()) {
            device = it->second;
            return kSOk;
        }
        for (SRaw& raw : detect()) {
            if (raw.id != deviceId)
                continue;
            auto opened = std::make_shared<SOpenDevice>();
            opened->device = LIBMTP_Open_Raw_Device_Uncached(&raw.raw);
            if (!opened->device)
                return kEFail;
            m_shared->open[deviceId] = opened;
            device = opened;
            return kSOk;
        }
        return kENotFound;
    }

    // The raw devices with their ids; the serial comes from udev, so that the monitor's
    // ids and these agree.
    std::vector<SRaw> detect() {
        std::vector<SRaw> result;
        LIBMTP_raw_device_t* raws = nullptr;
        int count = 0;
        if (LIBMTP_Detect_Raw_Devices(&raws, &count) != LIBMTP_ERROR_NONE || !raws)
            return result;
        udev* context = udev_new();
        for (int i = 0; i < count; ++i) {
            std::u16string id;
            if (context)
                id = udevId(context, raws[i].bus_location, raws[i].devnum);
            if (id.empty())
                id = makeUsbDeviceId(raws[i].device_entry.vendor_id, raws[i].device_entry.product_id, std::string());
            result.push_back(SRaw{id, raws[i]});
        }
        if (context)
            udev_unref(context);
        std::free(raws);
        return result;
    }

    static std::u16string udevId(udev* context, uint32_t bus, uint8_t devnum) {
        std::u16string id;
        udev_enumerate* enumerate = udev_enumerate_new(context);
        if (!enumerate)
            return id;
        udev_enumerate_add_match_subsystem(enumerate, "usb");
        udev_enumerate_add_match_property(enumerate, "DEVTYPE", "usb_device");
        udev_enumerate_add_match_sysattr(enumerate, "busnum", std::to_string(bus).c_str());
        udev_enumerate_add_match_sysattr(enumerate, "devnum", std::to_string(devnum).c_str());
        udev_enumerate_scan_devices(enumerate);
        for (udev_list_entry* entry = udev_enumerate_get_list_entry(enumerate); entry && id.empty();
             entry = udev_list_entry_get_next(entry)) {
            if (udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry))) {
                id = makeUdevDeviceId(device);
                udev_device_unref(device);
            }
        }
        udev_enumerate_unref(enumerate);
        return id;
    }

    std::shared_ptr<CMtpShared> m_shared;
};

} // namespace

std::u16string makeUdevDeviceId(udev_device* device) {
    auto value = [device](const char* property, const char* attribute) -> const char* {
        const char* text = udev_device_get_property_value(device, property);
        if (!text || !*text)
            text = udev_device_get_sysattr_value(device, attribute);
        return text;
    };
    const char* vendor = value("ID_VENDOR_ID", "idVendor");
    const char* product = value("ID_MODEL_ID", "idProduct");
    if (!vendor || !product)
        return std::u16string();
    const char* serial = value("ID_SERIAL_SHORT", "serial");
    return makeUsbDeviceId(parseHex16(vendor), parseHex16(product), serial ? std::string(serial) : std::string());
}

P<IWpdBackend> createMtpBackend() { return make<CWpdMtpBackend>(); }

} // namespace tessel::imaging::win32
