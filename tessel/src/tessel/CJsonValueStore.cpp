#include "tessel/CJsonValueStore.h"

#include "tessel/replaceFile.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CJsonParser.h"
#include "tessel/CJsonPrinter.h"
#include "tessel/CTextFileReader.h"
#include "tessel/CURIError.h"
#include "tessel/CVariant.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IString.h"
#include "tessel/ISystem.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

#include <cstdint>
#include <limits>

namespace tessel {

namespace {

// The map under the key, or null.
P<CVariantMap> mapAt(CVariantMap& map, const String& key) {
    P<IVariant> value = map.get(key);
    return value ? queryCast<CVariantMap>(value.get()) : nullptr;
}

template <class V> V* entryAt(CVariantMap& map, const String& key, P<IVariant>& holder) {
    holder = map.get(key);
    return holder ? queryCast<V>(holder.get()) : nullptr;
}

// The parsed content of a file or stream: its object, or an empty map for anything else.
P<CVariantMap> contentOf(const P<IVariant>& parsed) {
    CVariantMap* map = parsed ? queryCast<CVariantMap>(parsed.get()) : nullptr;
    return map ? P<CVariantMap>(map) : make<CVariantMap>();
}

} // namespace

CJsonValueStore::CJsonValueStore(const IURI& uri, int32_t mode)
    : m_mode(mode), m_uri(uri.clone()), m_map(make<CVariantMap>()) {
    reload();
}

CJsonValueStore::CJsonValueStore(CVariantMap* map, int32_t mode) : m_mode(mode), m_map(map) {
    if (!m_map)
        m_map = make<CVariantMap>();
}

P<IURI> CJsonValueStore::getURI() const {
    return m_uri ? m_uri->clone() : nullptr;
}

void CJsonValueStore::needRead() {
    if (!(m_mode & eValueStoreRead))
        throw CFileAccessDeniedError(String(u"No read access"), m_uri.get());
}

void CJsonValueStore::needWrite() {
    if (!(m_mode & eValueStoreWrite))
        throw CFileAccessDeniedError(String(u"No write access"), m_uri.get());
}

void CJsonValueStore::load(IInStream& input) {
    m_uri = nullptr;
    P<CTextFileReader> reader = make<CTextFileReader>(&input, eTextUTF8);
    CJsonParser parser;
    m_map = contentOf(parser.parse(reader->getText()));
}

void CJsonValueStore::store(IOutStream& output) {
    P<CJsonPrinter> printer = make<CJsonPrinter>(true);
    String text = toUTF8(printer->printValue(m_map.get()));
    output.write(text->getData(), text->getByteLength());
    output.flush();
}

int32_t CJsonValueStore::getMode() {
    return m_mode;
}

void CJsonValueStore::storeString(const String& key, const String& value) {
    needWrite();
    m_map->setString(key, value);
}

void CJsonValueStore::storeInt(const String& key, int32_t value) {
    needWrite();
    m_map->setInt64(key, value);
}

void CJsonValueStore::storeInt64(const String& key, int64_t value) {
    needWrite();
    m_map->setInt64(key, value);
}

void CJsonValueStore::storeBool(const String& key, bool value) {
    needWrite();
    m_map->setBool(key, value);
}

void CJsonValueStore::storeDouble(const String& key, double value) {
    needWrite();
    m_map->setDouble(key, value);
}

void CJsonValueStore::storeBinary(const String& key, IMemoryBlock* value) {
    (void)key;
    (void)value;
    needWrite();
    throw CException(String(u"Not implemented"));
}

void CJsonValueStore::storeBinary(const String& key, const void* data, int32_t size) {
    (void)key;
    (void)data;
    (void)size;
    needWrite();
    throw CException(String(u"Not implemented"));
}

String CJsonValueStore::loadString(const String& key, const String& defaultValue, bool* found) {
    P<IVariant> holder;
    CVariantString* entry = entryAt<CVariantString>(*m_map, key, holder);
    return answer(found, entry != nullptr, entry ? entry->getValue() : defaultValue);
}

int32_t CJsonValueStore::loadInt(const String& key, int32_t defaultValue, bool* found) {
    needRead();
    P<IVariant> holder;
    CVariantInt64* entry = entryAt<CVariantInt64>(*m_map, key, holder);
    bool fits = entry && entry->getValue() >= std::numeric_limits<int32_t>::min() &&
                entry->getValue() <= std::numeric_limits<int32_t>::max();
    return answer(found, fits, fits ? int32_t(entry->getValue()) : defaultValue);
}

int64_t CJsonValueStore::loadInt64(const String& key, int64_t defaultValue, bool* found) {
    needRead();
    P<IVariant> holder;
    CVariantInt64* entry = entryAt<CVariantInt64>(*m_map, key, holder);
    return answer(found, entry != nullptr, entry ? int64_t(entry->getValue()) : defaultValue);
}

bool CJsonValueStore::loadBool(const String& key, bool defaultValue, bool* found) {
    needRead();
    P<IVariant> holder = m_map->get(key);
    if (CVariantBoolean* entry = holder ? queryCast<CVariantBoolean>(holder.get()) : nullptr)
        return answer(found, true, entry->getValue());
    if (CVariantString* entry = holder ? queryCast<CVariantString>(holder.get()) : nullptr)
        return answer(found, true, entry->getValue()->equals("true"));
    return answer(found, false, defaultValue);
}

double CJsonValueStore::loadDouble(const String& key, double defaultValue, bool* found) {
    needRead();
    P<IVariant> holder = m_map->get(key);
    if (CVariantDouble* entry = holder ? queryCast<CVariantDouble>(holder.get()) : nullptr)
        return answer(found, true, entry->getValue());
    // A whole number that was written as such reads back as an integer.
    if (CVariantInt64* entry = holder ? queryCast<CVariantInt64>(holder.get()) : nullptr)
        return answer(found, true, double(entry->getValue()));
    return answer(found, false, defaultValue);
}

P<IMemoryBlock> CJsonValueStore::loadBinary(const String& key, IMemoryBlock* defaultValue, bool* found) {
    (void)key;
    (void)defaultValue;
    (void)found;
    needRead();
    throw CMethodNotImplementedError(u"CJsonValueStore::loadBinary", this);
}

P<IValueStore> CJsonValueStore::getSubStore(const String& key, int32_t mode) {
    if (P<CVariantMap> map = mapAt(*m_map, key)) {
        if (!(mode & eValueStoreRead))
            throw CFileAccessDeniedError(String(u"No read access"), m_uri.get());
        return make<CJsonValueStore>(map.get(), mode);
    }
    if (!(mode & eValueStoreWrite))
        return nullptr;
    needWrite();
    P<CVariantMap> map = make<CVariantMap>();
    m_map->set(key, map.get());
    return make<CJsonValueStore>(map.get(), mode);
}

bool CJsonValueStore::hasValue(const String& key) {
    return m_map->contains(key);
}

bool CJsonValueStore::hasSubStore(const String& key) {
    return mapAt(*m_map, key) != nullptr;
}

P<IConstEnum> CJsonValueStore::getValueNames() {
    P<IArray> keys = m_map->getKeys();
    return keys->getConstEnum();
}

P<IConstEnum> CJsonValueStore::getSubStoreNames() {
    P<IArray> keys = m_map->getKeys();
    P<CArray> names = make<CArray>(10);
    int32_t count = keys->getSize();
    for (int32_t i = 0; i < count; ++i) {
        String key(checkedCast<IString>(keys->get(i)));
        if (mapAt(*m_map, key))
            names->add(key.get());
    }
    return names->getConstEnum();
}

void CJsonValueStore::removeValue(const String& key) {
    needWrite();
    m_map->remove(key);
}

void CJsonValueStore::removeSubStore(const String& key) {
    needWrite();
    m_map->remove(key);
}

void CJsonValueStore::flush() {
    needWrite();
    if (!m_uri)
        return;
    replaceFile(*m_uri, [this](IOutStream& output) { store(output); });
}

void CJsonValueStore::reload() {
    if (!m_uri || !(m_mode & eValueStoreRead))
        return;
    P<ISystem> system = getSystem();
    if (!system->exists(m_uri.get())) {
        m_map = make<CVariantMap>();
        return;
    }
    CJsonParser parser;
    m_map = contentOf(parser.parse(*m_uri));
}

void CJsonValueStore::assignTo(IValueStore& target) {
    P<IArray> keys = m_map->getKeys();
    int32_t count = keys->getSize();
    for (int32_t i = 0; i < count; ++i) {
        String key(checkedCast<IString>(keys->get(i)));
        P<IVariant> value = m_map->get(key);
        if (!value)
            continue;
        if (CVariantInt64* number = queryCast<CVariantInt64>(value.get())) {
            target.storeInt64(key, number->getValue());
        } else if (CVariantString* text = queryCast<CVariantString>(value.get())) {
            target.storeString(key, text->getValue());
        } else if (CVariantDouble* real = queryCast<CVariantDouble>(value.get())) {
            target.storeDouble(key, real->getValue());
        } else if (CVariantBoolean* flag = queryCast<CVariantBoolean>(value.get())) {
            target.storeBool(key, flag->getValue());
        } else if (queryCast<CVariantMap>(value.get())) {
            P<IValueStore> source = getSubStore(key, eValueStoreRead);
            P<IValueStore> copy = target.getSubStore(key, eValueStoreRead | eValueStoreWrite);
            if (source && copy)
                source->assignTo(*copy);
        }
    }
}

} // namespace tessel
