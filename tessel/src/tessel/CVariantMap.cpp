#include "tessel/CVariantMap.h"

#include "tessel/CArray.h"
#include "tessel/CVariant.h"
#include "tessel/IString.h"
#include "tessel/cast.h"

namespace tessel {

bool CVariantMap::KeyLess::operator()(const String& a, const String& b) const {
    return a->compare(b) < 0;
}

CVariantMap::CVariantMap() : m_values(newArray(10)) {}

CVariantMap::CVariantMap(const CVariantMap& other) : IBase(), IVariant(), CObject(), m_values(newArray(10)) {
    for (const auto& [key, value] : other.m_index)
        set(key, value ? value->clone().get() : nullptr);
}

// The values go first, then the keys.
CVariantMap::~CVariantMap() = default;

String CVariantMap::asString() {
    String text(u"");
    for (const auto& [key, value] : m_index) {
        text.append(String(u"Key: ")).append(key).append(String(u"\nValue: "));
        text.append(value ? value->asString() : String(u"null")).append(String(u"\n"));
    }
    return text;
}

P<IVariant> CVariantMap::clone() {
    return make<CVariantMap>(*this);
}

void CVariantMap::dropValue(IVariant* value) {
    const int32_t count = m_values->getSize();
    for (int32_t i = 0; i < count; ++i) {
        if (queryCast<IVariant>(m_values->get(i)) == value) {
            m_values->removeAt(i);
            return;
        }
    }
}

void CVariantMap::set(const String& key, IVariant* value) {
    // The caller may pass the value the key already holds: keep it alive meanwhile.
    P<IVariant> keep(value);
    // One search finds the key or the place a new one goes.
    auto node = m_index.lower_bound(key);
    const bool found = node != m_index.end() && !KeyLess()(key, node->first);
    if (found)
        dropValue(node->second);
    m_values->add(value);
    if (found)
        node->second = value;
    else
        m_index.emplace_hint(node, key, value);
}

void CVariantMap::setString(const String& key, const String& value) {
    set(key, make<CVariantString>(value));
}

void CVariantMap::setBool(const String& key, bool value) {
    set(key, make<CVariantBoolean>(value));
}

void CVariantMap::setDouble(const String& key, double value) {
    set(key, make<CVariantDouble>(value));
}

void CVariantMap::setInt64(const String& key, long long value) {
    set(key, make<CVariantInt64>(value));
}

IVariant* CVariantMap::find(const String& key) {
    auto node = m_index.find(key);
    return node == m_index.end() ? nullptr : node->second;
}

P<IVariant> CVariantMap::get(const String& key) {
    return P<IVariant>(find(key));
}

bool CVariantMap::contains(const String& key) {
    return m_index.find(key) != m_index.end();
}

String CVariantMap::getString(const String& key, const String& defaultValue) {
    auto* value = queryCast<CVariantString>(find(key));
    return value ? value->getValue() : defaultValue;
}

bool CVariantMap::getBool(const String& key, bool defaultValue) {
    auto* value = queryCast<CVariantBoolean>(find(key));
    return value ? value->getValue() : defaultValue;
}

double CVariantMap::getDouble(const String& key, double defaultValue) {
    auto* value = queryCast<CVariantDouble>(find(key));
    return value ? value->getValue() : defaultValue;
}

long long CVariantMap::getInt64(const String& key, long long defaultValue) {
    auto* value = queryCast<CVariantInt64>(find(key));
    return value ? value->getValue() : defaultValue;
}

P<CVariantArray> CVariantMap::getArray(const String& key, const P<CVariantArray>& defaultValue) {
    auto* value = queryCast<CVariantArray>(find(key));
    return value ? P<CVariantArray>(value) : defaultValue;
}

P<CVariantMap> CVariantMap::getMap(const String& key, const P<CVariantMap>& defaultValue) {
    auto* value = queryCast<CVariantMap>(find(key));
    return value ? P<CVariantMap>(value) : defaultValue;
}

int CVariantMap::remove(const String& key) {
    auto node = m_index.find(key);
    if (node == m_index.end())
        return 0;
    IVariant* value = node->second;
    m_index.erase(node);
    dropValue(value);
    return 1;
}

P<IArray> CVariantMap::getKeys() {
    P<IArray> keys = newArray(10);
    for (const auto& entry : m_index)
        keys->add(entry.first.get());
    return keys;
}

} // namespace tessel
