#pragma once

#include "tessel/CObject.h"
#include "tessel/IValueStore.h"

#include <cstdint>
#include <memory>

namespace registry {
class Key;
}

namespace tessel::win32 {

// A registry key's handle; on Linux a key of the per-user registry database.
using HKEY = std::shared_ptr<registry::Key>;

// One registry key seen as a settings store: its values are the store's values, its
// sub-keys the sub-stores. Every read and write goes straight to the registry; nothing is
// cached, so other stores and other processes see each write at once.
class CRegistryValueStore : public CObject, public virtual IValueStore {
public:
    // Opens `subKeyPath` ("\" between names) under `parent`. With the write bit in `mode` the
    // key is created; without it a missing key gives an empty store that never changes.
    // Registry views (`view` 1 or 2) do not exist here.
    CRegistryValueStore(const HKEY& parent, const String& subKeyPath, int32_t mode, uint8_t view = 0);

    virtual void setValue(const String& name, uint32_t type, const void* data, uint32_t size);
    virtual HKEY createKey(const HKEY& root, const String& path, uint32_t accessMask);

    void load(IInStream& input) override;
    void store(IOutStream& output) override;
    int32_t getMode() override;
    void storeString(const String& key, const String& value) override;
    void storeInt(const String& key, int32_t value) override;
    void storeInt64(const String& key, int64_t value) override;
    void storeBool(const String& key, bool value) override;
    void storeDouble(const String& key, double value) override;
    void storeBinary(const String& key, IMemoryBlock* value) override;
    void storeBinary(const String& key, const void* data, int32_t size) override;
    String loadString(const String& key, const String& defaultValue, bool* found = nullptr) override;
    int32_t loadInt(const String& key, int32_t defaultValue, bool* found = nullptr) override;
    int64_t loadInt64(const String& key, int64_t defaultValue, bool* found = nullptr) override;
    bool loadBool(const String& key, bool defaultValue, bool* found = nullptr) override;
    double loadDouble(const String& key, double defaultValue, bool* found = nullptr) override;
    P<IMemoryBlock> loadBinary(const String& key, IMemoryBlock* defaultValue, bool* found = nullptr) override;
    P<IValueStore> getSubStore(const String& key, int32_t mode) override;
    bool hasValue(const String& key) override;
    bool hasSubStore(const String& key) override;
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    void removeValue(const String& key) override;
    // Removes the sub-key with everything beneath it.
    void removeSubStore(const String& key) override;
    void flush() override;
    void reload() override;
    // Copies values of the kinds the store reads and every sub-store into `target`;
    // nothing is removed there.
    void assignTo(IValueStore& target) override;

    // True when the key exists (the store was opened for writing or found the key).
    bool hasKey() const { return bool(m_key); }

private:
    // Reads a value of exactly `size` bytes and type `type` into `buffer`.
    bool readFixed(const String& name, uint32_t type, void* buffer, uint32_t size);
    // Reads a value of type `type` of any size; false when there is none of that type.
    bool readVariable(const String& name, uint32_t type, P<IMemoryBlock>& result);

    HKEY m_key;
    int32_t m_mode;
};

} // namespace tessel::win32
