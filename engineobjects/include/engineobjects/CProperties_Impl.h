#pragma once

#include "engineobjects/CString_Impl.h"
#include "ursa/CInterface_Impl.h"
#include "ursa/IProperties.h"

#include <vector>

// A property bag: named numbers (kinds 1, 2, 3) and engine objects (kind 4) in insertion
// order; names compare ignoring case. The count is atomic; one thread fills a bag before
// others read it.
class CProperties_Impl final : public ursa::CThreadSafeInterface_Impl<ursa::IProperties, 11> {
public:
    CProperties_Impl() = default;
    ~CProperties_Impl() override;

    bool GetKind2Value(const char* name, int32_t* out) override;
    bool GetKind2Value(ursa::IString* name, int32_t* out) override;
    bool GetKind3Value(const char* name, int32_t* out) override;
    bool GetKind3Value(ursa::IString* name, int32_t* out) override;
    bool GetKind1Value(const char* name, int32_t* out) override;
    bool GetKind1Value(ursa::IString* name, int32_t* out) override;
    bool GetKind4Value(const char* name, ursa::IInterface** out) override;
    bool GetKind4Value(ursa::IString* name, ursa::IInterface** out) override;
    bool Has(const char* name) override;
    uint32_t GetCount() override { return static_cast<uint32_t>(m_entries.size()); }
    int32_t GetKindAt(int32_t index) override;
    intptr_t GetValueAt(int32_t index) override;
    ursa::IString* GetNameAt(int32_t index) override;
    void Set(const char* name, intptr_t value, int32_t kind) override;
    void SetKind3Value(const char* name, int32_t value) override { Set(name, value, 3); }
    int32_t Find(const char* name) override;

private:
    struct SEntry {
        CString_Impl* name;
        int32_t kind;
        intptr_t value;
    };

    int32_t findNarrow(const char* name) const;
    bool numberOf(ursa::IString* name, int32_t kind, int32_t* out);
    bool numberOf(const char* name, int32_t kind, int32_t* out);

    std::vector<SEntry> m_entries;
};
