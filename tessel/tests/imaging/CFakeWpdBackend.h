#pragma once

#include "tessel/imaging/win32/IWpdBackend.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Portable devices held in memory, in the shape the imaging service asks for.
namespace fakewpd {

using namespace tessel;
using namespace tessel::imaging::win32;

struct SObject {
    std::u16string parent;
    std::optional<std::u16string> name;
    std::optional<std::u16string> originalFileName;
    bool folder = false;
    std::string bytes;
    std::optional<uint64_t> freeSpace;
};

struct SDevice {
    SWpdDeviceFacts facts;
    // By object id; "DEVICE" is the root.
    std::map<std::u16string, SObject> objects{{kRootObjectId, SObject{u"", std::nullopt, std::nullopt, true, {}, {}}}};
    std::vector<std::u16string> order;
    int next = 100;
    int32_t failWrites = 0;
};

class CFakeWpdBackend : public CObject, public virtual IWpdBackend {
public:
    // Counts of the property reads, to see which lookups read names.
    int valueReads = 0;
    int refreshes = 0;
    bool failEnumerate = false;

    SDevice& addDevice(const std::u16string& id, const std::u16string& name) {
        SDevice& device = devices[id];
        device.facts.friendlyName = name;
        deviceOrder.push_back(id);
        return device;
    }
    void removeDevice(const std::u16string& id) {
        devices.erase(id);
        deviceOrder.erase(std::remove(deviceOrder.begin(), deviceOrder.end(), id), deviceOrder.end());
    }
    static void add(SDevice& device, const std::u16string& id, const std::u16string& parent,
                    std::optional<std::u16string> name, bool folder, std::string bytes = {}) {
        device.objects[id] = SObject{parent, name, std::nullopt, folder, std::move(bytes), {}};
        device.order.push_back(id);
    }

    int32_t enumerateDeviceIds(std::vector<std::u16string>& ids) override {
        if (failEnumerate)
            return kEFail;
        ids = deviceOrder;
        return kSOk;
    }
    int32_t refreshDeviceList() override {
        ++refreshes;
        return kSOk;
    }
    int32_t getDeviceFacts(const std::u16string& deviceId, SWpdDeviceFacts& facts) override {
        auto it = devices.find(deviceId);
        if (it == devices.end())
            return kENotFound;
        facts = it->second.facts;
        return kSOk;
    }
    int32_t openDevice(const std::u16string& deviceId, P<IWpdConnection>& connection) override;

    std::map<std::u16string, SDevice> devices;
    std::vector<std::u16string> deviceOrder;
};

class CFakeWriter : public CObject, public virtual IWpdObjectWriter {
public:
    CFakeWriter(SDevice& device, std::u16string id) : m_device(device), m_id(std::move(id)) {}
    int32_t write(const void* data, int32_t count) override {
        auto it = m_device.objects.find(m_id);
        if (it == m_device.objects.end())
            return kEFail;
        it->second.bytes.append(static_cast<const char*>(data), size_t(count));
        return kSOk;
    }
    int32_t commit() override { return kSOk; }
    // Like many devices, the partial object stays.
    void revert() override {}
    int32_t getOptimalBlockSize() override { return 4; }

private:
    SDevice& m_device;
    std::u16string m_id;
};

class CFakeConnection : public CObject, public virtual IWpdConnection {
public:
    CFakeConnection(CFakeWpdBackend& backend, SDevice& device) : m_backend(backend), m_device(device) {}

    int32_t enumObjects(const std::u16string& parentId, std::vector<std::u16string>& children) override {
        if (!m_device.objects.count(parentId))
            return kENotFound;
        children.clear();
        for (const std::u16string& id : m_device.order) {
            if (m_device.objects.count(id) && m_device.objects[id].parent == parentId)
                children.push_back(id);
        }
        return kSOk;
    }
    int32_t getValues(const std::u16string& objectId, SWpdObjectValues& values) override {
        ++m_backend.valueReads;
        auto it = m_device.objects.find(objectId);
        if (it == m_device.objects.end())
            return kENotFound;
        values = SWpdObjectValues();
        values.name = it->second.name;
        values.originalFileName = it->second.originalFileName;
        values.folder = it->second.folder;
        if (!it->second.folder)
            values.size = it->second.bytes.size();
        values.freeSpace = it->second.freeSpace;
        return kSOk;
    }
    int32_t createFolder(const std::u16string& parentId, const std::u16string& name, std::u16string& newId) override {
        if (!m_device.objects.count(parentId))
            return kENotFound;
        newId = next();
        CFakeWpdBackend::add(m_device, newId, parentId, name, true);
        return kSOk;
    }
    int32_t deleteObject(const std::u16string& objectId, bool recursive) override {
        if (!m_device.objects.count(objectId))
            return kENotFound;
        std::vector<std::u16string> children;
        enumObjects(objectId, children);
        if (!children.empty() && !recursive)
            return kEFail;
        for (const std::u16string& child : children)
            deleteObject(child, true);
        m_device.objects.erase(objectId);
        return kSOk;
    }
    int32_t createObjectWriter(const std::u16string& parentId, const std::u16string& name,
                               P<IWpdObjectWriter>& writer) override {
        if (!m_device.objects.count(parentId))
            return kENotFound;
        const std::u16string id = next();
        CFakeWpdBackend::add(m_device, id, parentId, name, false);
        writer = make<CFakeWriter>(m_device, id);
        return kSOk;
    }

private:
    std::u16string next() {
        const std::string text = std::to_string(m_device.next++);
        return std::u16string(text.begin(), text.end());
    }

    CFakeWpdBackend& m_backend;
    SDevice& m_device;
};

inline int32_t CFakeWpdBackend::openDevice(const std::u16string& deviceId, P<IWpdConnection>& connection) {
    auto it = devices.find(deviceId);
    if (it == devices.end())
        return kENotFound;
    connection = make<CFakeConnection>(*this, it->second);
    return kSOk;
}

} // namespace fakewpd
