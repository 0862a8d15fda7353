#pragma once

#include "ursa/CInterface_Impl.h"
#include "ursa/IProperties.h"

#include <map>
#include <string>

// A map from engine strings to engine objects, ordered by the keys' wide text code unit by
// code unit (case matters). Holds a reference to every key and every value.
class CStringToInterfaceMap_Impl final : public ursa::CInterface_Impl<ursa::IStringToInterfaceMap, 41> {
public:
    CStringToInterfaceMap_Impl() = default;
    ~CStringToInterfaceMap_Impl() override;

    void Set(ursa::IString* key, ursa::IInterface* value) override;
    ursa::IInterface* Get(ursa::IString* key, int32_t id) override;

private:
    struct SEntry {
        ursa::IString* key;
        ursa::IInterface* value;
    };
    std::map<std::u16string, SEntry> m_entries;
};
