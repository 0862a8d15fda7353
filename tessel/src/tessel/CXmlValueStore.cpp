#include "tessel/CXmlValueStore.h"

#include "tessel/CException.h"
#include "tessel/IMemoryBlock.h"

namespace tessel {

CXmlValueStore::CXmlValueStore(const IURI& uri, int32_t mode) : m_uri(uri), m_mode(mode) {}

P<IURI> CXmlValueStore::getURI() const {
    return m_uri.clone();
}

int32_t CXmlValueStore::getMode() {
    return m_mode;
}

void CXmlValueStore::load(IInStream& input) {
    (void)input;
    throw CMethodNotImplementedError(u"CXmlValueStore::load", this);
}

void CXmlValueStore::store(IOutStream& output) {
    (void)output;
    throw CMethodNotImplementedError(u"CXmlValueStore::store", this);
}

void CXmlValueStore::storeString(const String& key, const String& value) {
    (void)key; (void)value;
    throw CMethodNotImplementedError(u"CXmlValueStore::storeString", this);
}

void CXmlValueStore::storeInt(const String& key, int32_t value) {
    (void)key; (void)value;
    throw CMethodNotImplementedError(u"CXmlValueStore::storeInt", this);
}

void CXmlValueStore::storeInt64(const String& key, int64_t value) {
    (void)key; (void)value;
    throw CMethodNotImplementedError(u"CXmlValueStore::storeInt64", this);
}

void CXmlValueStore::storeBool(const String& key, bool value) {
    (void)key; (void)value;
    throw CMethodNotImplementedError(u"CXmlValueStore::storeBool", this);
}

void CXmlValueStore::storeDouble(const String& key, double value) {
    (void)key; (void)value;
    throw CMethodNotImplementedError(u"CXmlValueStore::storeDouble", this);
}

void CXmlValueStore::storeBinary(const String& key, IMemoryBlock* value) {
    (void)key; (void)value;
    throw CMethodNotImplementedError(u"CXmlValueStore::storeBinary", this);
}

void CXmlValueStore::storeBinary(const String& key, const void* data, int32_t size) {
    (void)key; (void)data; (void)size;
    throw CMethodNotImplementedError(u"CXmlValueStore::storeBinary", this);
}

String CXmlValueStore::loadString(const String& key, const String& defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    throw CMethodNotImplementedError(u"CXmlValueStore::loadString", this);
}

int32_t CXmlValueStore::loadInt(const String& key, int32_t defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    throw CMethodNotImplementedError(u"CXmlValueStore::loadInt", this);
}

int64_t CXmlValueStore::loadInt64(const String& key, int64_t defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    throw CMethodNotImplementedError(u"CXmlValueStore::loadInt64", this);
}

bool CXmlValueStore::loadBool(const String& key, bool defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    throw CMethodNotImplementedError(u"CXmlValueStore::loadBool", this);
}

double CXmlValueStore::loadDouble(const String& key, double defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    throw CMethodNotImplementedError(u"CXmlValueStore::loadDouble", this);
}

P<IMemoryBlock> CXmlValueStore::loadBinary(const String& key, IMemoryBlock* defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    throw CMethodNotImplementedError(u"CXmlValueStore::loadBinary", this);
}

P<IValueStore> CXmlValueStore::getSubStore(const String& key, int32_t mode) {
    (void)key; (void)mode;
    throw CMethodNotImplementedError(u"CXmlValueStore::getSubStore", this);
}

bool CXmlValueStore::hasValue(const String& key) {
    (void)key;
    throw CMethodNotImplementedError(u"CXmlValueStore::hasValue", this);
}

bool CXmlValueStore::hasSubStore(const String& key) {
    (void)key;
    throw CMethodNotImplementedError(u"CXmlValueStore::hasSubStore", this);
}

P<IConstEnum> CXmlValueStore::getValueNames() {
    throw CMethodNotImplementedError(u"CXmlValueStore::getValueNames", this);
}

P<IConstEnum> CXmlValueStore::getSubStoreNames() {
    throw CMethodNotImplementedError(u"CXmlValueStore::getSubStoreNames", this);
}

void CXmlValueStore::removeValue(const String& key) {
    (void)key;
    throw CMethodNotImplementedError(u"CXmlValueStore::removeValue", this);
}

void CXmlValueStore::removeSubStore(const String& key) {
    (void)key;
    throw CMethodNotImplementedError(u"CXmlValueStore::removeSubStore", this);
}

void CXmlValueStore::flush() {
    throw CMethodNotImplementedError(u"CXmlValueStore::flush", this);
}

void CXmlValueStore::reload() {
    throw CMethodNotImplementedError(u"CXmlValueStore::reload", this);
}

void CXmlValueStore::assignTo(IValueStore& target) {
    (void)target;
    throw CMethodNotImplementedError(u"CXmlValueStore::assignTo", this);
}

} // namespace tessel
