#include "engineobjects/CStringToInterfaceMap_Impl.h"

CStringToInterfaceMap_Impl::~CStringToInterfaceMap_Impl() {
    for (auto& [text, entry] : m_entries) {
        entry.key->Release();
        if (entry.value)
            entry.value->Release();
    }
}

void CStringToInterfaceMap_Impl::Set(ursa::IString* key, ursa::IInterface* value) {
    if (!key)
        return;
    if (value)
        value->AddRef();
    std::u16string text(key->GetWideText() ? key->GetWideText() : u"");
    auto found = m_entries.find(text);
    if (found != m_entries.end()) {
        if (found->second.value)
            found->second.value->Release();
        found->second.value = value;
        return;
    }
    key->AddRef();
    m_entries.emplace(std::move(text), SEntry{key, value});
}

ursa::IInterface* CStringToInterfaceMap_Impl::Get(ursa::IString* key, int32_t id) {
    if (!key)
        return nullptr;
    const auto found = m_entries.find(key->GetWideText() ? key->GetWideText() : u"");
    if (found == m_entries.end() || !found->second.value)
        return nullptr;
    return ursa::queryInterface<ursa::IInterface>(found->second.value, id);
}
