#pragma once

#include "ursa/IInterface.h"
#include "ursa/IString.h"

#include <cstdint>

namespace ursa {

// A property bag (id 11): named values of kinds 1, 2, 3 (32-bit numbers) and 4 (engine
// objects). Names compare ignoring case.
class IProperties : public IInterface {
public:
    virtual bool GetKind2Value(const char* name, int32_t* out) = 0;
    virtual bool GetKind2Value(IString* name, int32_t* out) = 0;
    virtual bool GetKind3Value(const char* name, int32_t* out) = 0;
    virtual bool GetKind3Value(IString* name, int32_t* out) = 0;
    virtual bool GetKind1Value(const char* name, int32_t* out) = 0;
    virtual bool GetKind1Value(IString* name, int32_t* out) = 0;
    // The object with a reference.
    virtual bool GetKind4Value(const char* name, IInterface** out) = 0;
    virtual bool GetKind4Value(IString* name, IInterface** out) = 0;
    virtual bool Has(const char* name) = 0;
    virtual uint32_t GetCount() = 0;
    // 0 for an index outside the bag.
    virtual int32_t GetKindAt(int32_t index) = 0;
    // The number, or the object's address for kind 4; 0 outside.
    virtual intptr_t GetValueAt(int32_t index) = 0;
    // Referenced; null outside.
    virtual IString* GetNameAt(int32_t index) = 0;
    // `value` is the number, or the object's address for kind 4.
    virtual void Set(const char* name, intptr_t value, int32_t kind) = 0;
    virtual void SetKind3Value(const char* name, int32_t value) = 0;
    // The index of the entry of that name, or -1.
    virtual int32_t Find(const char* name) = 0;

protected:
    ~IProperties() = default;
};

// A map from engine strings to engine objects (id 41); keys compare by their wide text.
class IStringToInterfaceMap : public IInterface {
public:
    // A present key keeps its key object and gets the new value (may be null).
    virtual void Set(IString* key, IInterface* value) = 0;
    // The value as interface `id`, referenced, or null.
    virtual IInterface* Get(IString* key, int32_t id) = 0;

protected:
    ~IStringToInterfaceMap() = default;
};

} // namespace ursa
