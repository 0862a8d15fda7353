#pragma once

#include "tessel/CObject.h"
#include "tessel/CURI.h"
#include "tessel/IValueStore.h"

#include <cstdint>

namespace tessel {

// A settings store kept in a file named by a URI (XML or JSON). So far it keeps the URI
// and the mode it was opened with; its values are not read or written yet, and every
// value operation raises CMethodNotImplementedError naming the concrete class.
class CFileValueStoreBase : public CObject, public virtual IValueStore {
public:
    CFileValueStoreBase(const IURI& uri, int32_t mode, const char16_t* className);

    // The file the store stands for.
    P<IURI> getURI() const;
    int32_t getMode() override;

    void load(IInStream& input) override;
    void store(IOutStream& output) override;
    void storeString(const String& key, const String& value) override;
    void storeInt(const String& key, int32_t value) override;
    void storeInt64(const String& key, int64_t value) override;
    void storeBool(const String& key, bool value) override;
    void storeDouble(const String& key, double value) override;
    void storeBinary(const String& key, IMemoryBlock* value) override;
    void storeBinary(const String& key, const void* data, int32_t size) override;
    String loadString(const String& key, const String& defaultValue, bool* found) override;
    int32_t loadInt(const String& key, int32_t defaultValue, bool* found) override;
    int64_t loadInt64(const String& key, int64_t defaultValue, bool* found) override;
    bool loadBool(const String& key, bool defaultValue, bool* found) override;
    double loadDouble(const String& key, double defaultValue, bool* found) override;
    P<IMemoryBlock> loadBinary(const String& key, IMemoryBlock* defaultValue, bool* found) override;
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
    [[noreturn]] void notImplemented(const char16_t* method);

    CURI m_uri;
    int32_t m_mode;
    const char16_t* m_className;
};

} // namespace tessel
