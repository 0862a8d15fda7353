#include "engineobjects/CProperties_Impl.h"

#include "engineobjects/engineSupport.h"

#include <strings.h>

namespace {

// An engine string of the text, from the engine manager when one is bound.
ursa::IString* engineString(const char* text) {
    ursa::CPtr<ursa::IManager> manager(GetEngineManager());
    if (manager)
        return manager->CreateString(text, -1);
    return new CString_Impl(text, eCodePageAnsi, -1);
}

} // namespace

CProperties_Impl::~CProperties_Impl() {
    for (SEntry& entry : m_entries) {
        entry.name->Release();
        if (entry.kind == 4 && entry.value)
            reinterpret_cast<ursa::IInterface*>(entry.value)->Release();
    }
}

int32_t CProperties_Impl::findNarrow(const char* name) const {
    if (!name)
        return -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (strcasecmp(m_entries[i].name->GetText(), name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

bool CProperties_Impl::numberOf(ursa::IString* name, int32_t kind, int32_t* out) {
    const int32_t index = name ? findNarrow(name->GetText()) : -1;
    if (index < 0 || m_entries[index].kind != kind)
        return false;
    if (out)
        *out = static_cast<int32_t>(m_entries[index].value);
    return true;
}

bool CProperties_Impl::numberOf(const char* name, int32_t kind, int32_t* out) {
    ursa::CPtr<ursa::IString> string(engineString(name));
    return numberOf(string.get(), kind, out);
}

bool CProperties_Impl::GetKind2Value(const char* name, int32_t* out) {
    return numberOf(name, 2, out);
}

bool CProperties_Impl::GetKind2Value(ursa::IString* name, int32_t* out) {
    return numberOf(name, 2, out);
}

bool CProperties_Impl::GetKind3Value(const char* name, int32_t* out) {
    return numberOf(name, 3, out);
}

bool CProperties_Impl::GetKind3Value(ursa::IString* name, int32_t* out) {
    return numberOf(name, 3, out);
}

bool CProperties_Impl::GetKind1Value(const char* name, int32_t* out) {
    return numberOf(name, 1, out);
}

bool CProperties_Impl::GetKind1Value(ursa::IString* name, int32_t* out) {
    return numberOf(name, 1, out);
}

bool CProperties_Impl::GetKind4Value(const char* name, ursa::IInterface** out) {
    ursa::CPtr<ursa::IString> string(engineString(name));
    return GetKind4Value(string.get(), out);
}

bool CProperties_Impl::GetKind4Value(ursa::IString* name, ursa::IInterface** out) {
    const int32_t index = name ? findNarrow(name->GetText()) : -1;
    if (index < 0 || m_entries[index].kind != 4)
        return false;
    auto* object = reinterpret_cast<ursa::IInterface*>(m_entries[index].value);
    if (out) {
        if (object)
            object->AddRef();
        *out = object;
    }
    return true;
}

bool CProperties_Impl::Has(const char* name) {
    return findNarrow(name) >= 0;
}

int32_t CProperties_Impl::GetKindAt(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < m_entries.size() ? m_entries[index].kind : 0;
}

intptr_t CProperties_Impl::GetValueAt(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < m_entries.size() ? m_entries[index].value : 0;
}

ursa::IString* CProperties_Impl::GetNameAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return nullptr;
    m_entries[index].name->AddRef();
    return m_entries[index].name;
}

void CProperties_Impl::Set(const char* name, intptr_t value, int32_t kind) {
    if (!name)
        return;
    if (kind == 4 && value)
        reinterpret_cast<ursa::IInterface*>(value)->AddRef();
    const int32_t index = findNarrow(name);
    if (index >= 0) {
        SEntry& entry = m_entries[index];
        if (entry.kind == 4 && entry.value)
            reinterpret_cast<ursa::IInterface*>(entry.value)->Release();
        entry.value = value;
        entry.kind = kind;
        return;
    }
    m_entries.push_back(SEntry{new CString_Impl(name, eCodePageAnsi, -1), kind, value});
}

int32_t CProperties_Impl::Find(const char* name) {
    return findNarrow(name);
}
