#include "tessel/CValueList.h"

#include "tessel/CArray.h"
#include "tessel/CBool.h"
#include "tessel/CDouble.h"
#include "tessel/CException.h"
#include "tessel/CFloat.h"
#include "tessel/CInt.h"
#include "tessel/CInt64.h"
#include "tessel/cast.h"
#include "tessel/typedReads.h"

#include <utility>

namespace tessel {

CValueList::CNameEnum::CNameEnum(const CValueList* list) : m_list(const_cast<CValueList*>(list)) {
    reset();
}

bool CValueList::CNameEnum::hasMoreElements() {
    return m_next < m_names.size();
}

int32_t CValueList::CNameEnum::getCount() {
    return -1;
}

P<IBase> CValueList::CNameEnum::next() {
    if (m_next >= m_names.size())
        throw CEndOfEnumError();
    return P<IBase>(m_names[m_next++].get());
}

// Bucket by bucket, each chain from its most recent entry.
void CValueList::CNameEnum::reset() {
    m_names.clear();
    m_next = 0;
    const auto& table = m_list->m_table;
    for (int32_t i = 0; i < table.getBucketCount(); ++i) {
        for (auto* entry = table.getBucket(i); entry; entry = entry->next)
            m_names.push_back(entry->value.name);
    }
}

CValueList::CValueList(bool caseSensitive) : m_caseSensitive(caseSensitive) {}

CValueList::CValueList(const IValueList& other) : m_caseSensitive(true) {
    assign(other);
}

String CValueList::lookupKey(const String& name) const {
    return m_caseSensitive ? name : name.foldCase();
}

String CValueList::getString(const String& name) const {
    return getString(name, String());
}

bool CValueList::isCaseSensitive() const {
    return m_caseSensitive;
}

bool CValueList::contains(const String& name) const {
    return m_table.find(lookupKey(name)) != nullptr;
}

P<IBase> CValueList::getValue(const String& name) const {
    auto* entry = m_table.find(lookupKey(name));
    return entry ? entry->value.value : nullptr;
}

bool CValueList::getBool(const String& name, bool defaultValue) const {
    return readBool(getValue(name), defaultValue);
}

int32_t CValueList::getInt(const String& name, int32_t defaultValue) const {
    return readInt(getValue(name), defaultValue);
}

int64_t CValueList::getInt64(const String& name, int64_t defaultValue) const {
    return readInt64(getValue(name), defaultValue);
}

float CValueList::getFloat(const String& name, float defaultValue) const {
    return readFloat(getValue(name), defaultValue);
}

double CValueList::getDouble(const String& name, double defaultValue) const {
    return readDouble(getValue(name), defaultValue);
}

String CValueList::getString(const String& name, const String& defaultValue) const {
    P<IBase> value = getValue(name);
    IString* text = queryCast<IString>(value.get());
    if (!text || text->isNull())
        return defaultValue;
    return String(text);
}

P<IURI> CValueList::getURI(const String& name, const P<IURI>& defaultValue) const {
    P<IBase> value = getValue(name);
    IURI* uri = queryCast<IURI>(value.get());
    return uri ? P<IURI>(uri) : defaultValue;
}

P<IValueList> CValueList::getValueList(const String& name, const P<IValueList>& defaultValue) const {
    P<IBase> value = getValue(name);
    IValueList* list = queryCast<IValueList>(value.get());
    return list ? P<IValueList>(list) : defaultValue;
}

P<IArray> CValueList::getValueListArray(const String& name) const {
    P<IArray> result = make<CArray>(10);
    P<IBase> value = getValue(name);
    if (IArray* array = queryCast<IArray>(value.get())) {
        const int32_t count = array->getSize();
        for (int32_t i = 0; i < count; ++i)
            result->add(checkedCast<IValueList>(array->get(i)));
    }
    return result;
}

bool CValueList::setValue(const String& name, IBase* value) {
    const String key = lookupKey(name);
    if (auto* entry = m_table.find(key)) {
        entry->value.value = value;
        return false;
    }
    m_table.put(key, Entry{name, P<IBase>(value)});
    return true;
}

bool CValueList::setInt(const String& name, int32_t value) {
    return setValue(name, make<CInt>(value));
}

bool CValueList::setInt64(const String& name, int64_t value) {
    return setValue(name, make<CInt64>(value));
}

bool CValueList::setBool(const String& name, bool value) {
    return setValue(name, make<CBool>(value));
}

bool CValueList::setDouble(const String& name, double value) {
    return setValue(name, make<CDouble>(value));
}

bool CValueList::setFloat(const String& name, float value) {
    return setValue(name, make<CFloat>(value));
}

bool CValueList::setString(const String& name, const String& value) {
    return setValue(name, value.get());
}

bool CValueList::setObject(const String& name, IBase* object) {
    return setValue(name, object);
}

bool CValueList::setValueListArray(const String& name, const P<IArray>& lists) {
    P<IArray> stored = make<CArray>(10);
    if (lists) {
        const int32_t count = lists->getSize();
        for (int32_t i = 0; i < count; ++i)
            stored->add(queryCast<IValueList>(lists->get(i)));
    }
    return setValue(name, stored);
}

bool CValueList::remove(const String& name) {
    return m_table.remove(lookupKey(name));
}

void CValueList::clear() {
    m_table.clear();
}

P<IConstEnum> CValueList::getNameEnum() const {
    return make<CNameEnum>(this);
}

P<IValueList> CValueList::clone() const {
    return make<CValueList>(static_cast<const IValueList&>(*this));
}

void CValueList::assign(const IValueList& other) {
    // Read the other list whole first: it may be this list, or wrap it.
    std::vector<std::pair<String, P<IBase>>> entries;
    P<IConstEnum> names = other.getNameEnum();
    while (names->hasMoreElements()) {
        String name(queryCast<IString>(names->next().get()));
        entries.emplace_back(name, other.getValue(name));
    }
    const bool caseSensitive = other.isCaseSensitive();
    clear();
    m_caseSensitive = caseSensitive;
    for (auto& [name, value] : entries)
        setValue(name, value);
}

} // namespace tessel
