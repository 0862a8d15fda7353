#pragma once

#include "tessel/IBase.h"
#include "tessel/IConstEnum.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class IInStream;
class IMemoryBlock;
class IOutStream;

// Access mode bits of a settings store.
enum EValueStoreMode : int32_t {
    eValueStoreRead = 1,
    eValueStoreWrite = 2,
};

// A settings store: typed values by key and named sub-stores. The loaders return the
// default for a missing key and set `found`, when given, to whether the key was there.
class IValueStore : public virtual IBase {
public:
    virtual void load(IInStream& input) = 0;
    virtual void store(IOutStream& output) = 0;
    virtual int32_t getMode() = 0;
    virtual void storeString(const String& key, const String& value) = 0;
    virtual void storeInt(const String& key, int32_t value) = 0;
    virtual void storeInt64(const String& key, int64_t value) = 0;
    virtual void storeBool(const String& key, bool value) = 0;
    virtual void storeDouble(const String& key, double value) = 0;
    virtual void storeBinary(const String& key, IMemoryBlock* value) = 0;
    virtual void storeBinary(const String& key, const void* data, int32_t size) = 0;
    virtual String loadString(const String& key, const String& defaultValue, bool* found = nullptr) = 0;
    virtual int32_t loadInt(const String& key, int32_t defaultValue, bool* found = nullptr) = 0;
    virtual int64_t loadInt64(const String& key, int64_t defaultValue, bool* found = nullptr) = 0;
    virtual bool loadBool(const String& key, bool defaultValue, bool* found = nullptr) = 0;
    virtual double loadDouble(const String& key, double defaultValue, bool* found = nullptr) = 0;
    virtual P<IMemoryBlock> loadBinary(const String& key, IMemoryBlock* defaultValue, bool* found = nullptr) = 0;
    // Reading gives null for a missing sub-store; the write bit creates it.
    virtual P<IValueStore> getSubStore(const String& key, int32_t mode) = 0;
    virtual bool hasValue(const String& key) = 0;
    virtual bool hasSubStore(const String& key) = 0;
    // Enumerations of Strings.
    virtual P<IConstEnum> getValueNames() = 0;
    virtual P<IConstEnum> getSubStoreNames() = 0;
    virtual void removeValue(const String& key) = 0;
    virtual void removeSubStore(const String& key) = 0;
    virtual void flush() = 0;
    virtual void reload() = 0;
    virtual void assignTo(IValueStore& target) = 0;
};

} // namespace tessel
