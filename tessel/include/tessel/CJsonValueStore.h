#pragma once

#include "tessel/CObject.h"
#include "tessel/CVariantMap.h"
#include "tessel/IURI.h"
#include "tessel/IValueStore.h"

#include <cstdint>

namespace tessel {

// A settings store over a map of variants, kept in a JSON file: sub-stores are nested
// maps shared with their parent's map. The access mode is checked on each operation
// (CFileAccessDeniedError "No read access" / "No write access"); the file is written
// only by `flush` on the root store, replaced whole.
class CJsonValueStore : public CObject, public virtual IValueStore {
public:
    // Reads the file when it exists and the mode has the read bit; a parse error raises.
    CJsonValueStore(const IURI& uri, int32_t mode);
    // A sub-store over a map of its parent; no file.
    CJsonValueStore(CVariantMap* map, int32_t mode);

    // The file the store stands for; none for sub-stores and after `load`.
    P<IURI> getURI() const;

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
    // Values outside the 32-bit range give the default.
    int32_t loadInt(const String& key, int32_t defaultValue, bool* found = nullptr) override;
    int64_t loadInt64(const String& key, int64_t defaultValue, bool* found = nullptr) override;
    // A boolean, or a string that is "true" (true) or anything else (false).
    bool loadBool(const String& key, bool defaultValue, bool* found = nullptr) override;
    // A double or an integer entry.
    double loadDouble(const String& key, double defaultValue, bool* found = nullptr) override;
    P<IMemoryBlock> loadBinary(const String& key, IMemoryBlock* defaultValue, bool* found = nullptr) override;
    P<IValueStore> getSubStore(const String& key, int32_t mode) override;
    bool hasValue(const String& key) override;
    bool hasSubStore(const String& key) override;
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    void removeValue(const String& key) override;
    void removeSubStore(const String& key) override;
    void flush() override;
    void reload() override;
    void assignTo(IValueStore& target) override;

private:
    void needRead();
    void needWrite();
    // Sets `found` when given and answers `value`.
    template <class T> static T answer(bool* found, bool present, T value) {
        if (found)
            *found = present;
        return value;
    }

    int32_t m_mode;
    P<IURI> m_uri;
    P<CVariantMap> m_map;
};

} // namespace tessel
