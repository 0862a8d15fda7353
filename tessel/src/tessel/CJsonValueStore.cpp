#include "tessel/CJsonValueStore.h"

#include "tessel/CException.h"
#include "tessel/IMemoryBlock.h"

namespace tessel {

CJsonValueStore::CJsonValueStore(const IURI& uri, int32_t mode) : m_uri(uri), m_mode(mode) {}

P<IURI> CJsonValueStore::getURI() const {
    return m_uri.clone();
}

int32_t CJsonValueStore::getMode() {
    return m_mode;
}

void CJsonValueStore::load(IInStream& input) {
    (void)input;
    throw CMethodNotImplementedError(u"CJsonValueStore::load", this);
}

void CJsonValueStore::store(IOutStream& output) {
    (void)output;
    throw CMethodNotImplementedError(u"CJsonValueStore::store", this);
}

void CJsonValueStore::storeString(const String& key, const String& value) {
    (void)key; (void)value;
    throw CMethodNotImplementedError(u"CJsonValueStore::storeString", this);
}

void CJsonValueStore::storeInt(const String& key, int32_t value) {
    (void)key; (void)value;
    throw CMethodNotImplementedError(u"CJsonValueStore::storeInt", this);
}

void CJsonValueStore::storeInt64(const String& key, int64_t value) {
    (void)key; (void)value;
    throw CMethodNotImplementedError(u"CJsonValueStore::storeInt64", this);
}

void CJsonValueStore::storeBool(const String& key, bool value) {
    (void)key; (void)value;
    throw CMethodNotImplementedError(u"CJsonValueStore::storeBool", this);
}

void CJsonValueStore::storeDouble(const String& key, double value) {
    (void)key; (void)value;
    throw CMethodNotImplementedError(u"CJsonValueStore::storeDouble", this);
}

void CJsonValueStore::storeBinary(const String& key, IMemoryBlock* value) {
    (void)key; (void)value;
    throw CMethodNotImplementedError(u"CJsonValueStore::storeBinary", this);
}

void CJsonValueStore::storeBinary(const String& key, const void* data, int32_t size) {
    (void)key; (void)data; (void)size;
    throw CMethodNotImplementedError(u"CJsonValueStore::storeBinary", this);
}

String CJsonValueStore::loadString(const String& key, const String& defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    throw CMethodNotImplementedError(u"CJsonValueStore::loadString", this);
}

int32_t CJsonValueStore::loadInt(const String& key, int32_t defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    throw CMethodNotImplementedError(u"CJsonValueStore::loadInt", this);
}

int64_t CJsonValueStore::loadInt64(const String& key, int64_t defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    throw CMethodNotImplementedError(u"CJsonValueStore::loadInt64", this);
}

bool CJsonValueStore::loadBool(const String& key, bool defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    throw CMethodNotImplementedError(u"CJsonValueStore::loadBool", this);
}

double CJsonValueStore::loadDouble(const String& key, double defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    throw CMethodNotImplementedError(u"CJsonValueStore::loadDouble", this);
}

P<IMemoryBlock> CJsonValueStore::loadBinary(const String& key, IMemoryBlock* defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    throw CMethodNotImplementedError(u"CJsonValueStore::loadBinary", this);
}

P<IValueStore> CJsonValueStore::getSubStore(const String& key, int32_t mode) {
    (void)key; (void)mode;
    throw CMethodNotImplementedError(u"CJsonValueStore::getSubStore", this);
}

bool CJsonValueStore::hasValue(const String& key) {
    (void)key;
    throw CMethodNotImplementedError(u"CJsonValueStore::hasValue", this);
}

bool CJsonValueStore::hasSubStore(const String& key) {
    (void)key;
    throw CMethodNotImplementedError(u"CJsonValueStore::hasSubStore", this);
}

P<IConstEnum> CJsonValueStore::getValueNames() {
    throw CMethodNotImplementedError(u"CJsonValueStore::getValueNames", this);
}

P<IConstEnum> CJsonValueStore::getSubStoreNames() {
    throw CMethodNotImplementedError(u"CJsonValueStore::getSubStoreNames", this);
}

void CJsonValueStore::removeValue(const String& key) {
    (void)key;
    throw CMethodNotImplementedError(u"CJsonValueStore::removeValue", this);
}

void CJsonValueStore::removeSubStore(const String& key) {
    (void)key;
    throw CMethodNotImplementedError(u"CJsonValueStore::removeSubStore", this);
}

void CJsonValueStore::flush() {
    throw CMethodNotImplementedError(u"CJsonValueStore::flush", this);
}

void CJsonValueStore::reload() {
    throw CMethodNotImplementedError(u"CJsonValueStore::reload", this);
}

void CJsonValueStore::assignTo(IValueStore& target) {
    (void)target;
    throw CMethodNotImplementedError(u"CJsonValueStore::assignTo", this);
}

} // namespace tessel
