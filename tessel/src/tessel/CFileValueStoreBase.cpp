#include "tessel/CFileValueStoreBase.h"

#include "tessel/CException.h"
#include "tessel/IMemoryBlock.h"

namespace tessel {

CFileValueStoreBase::CFileValueStoreBase(const IURI& uri, int32_t mode, const char16_t* className)
    : m_uri(uri), m_mode(mode), m_className(className) {}

void CFileValueStoreBase::notImplemented(const char16_t* method) {
    String name(m_className);
    name.append(String(u"::"));
    name.append(String(method));
    throw CMethodNotImplementedError(name, this);
}

P<IURI> CFileValueStoreBase::getURI() const {
    return m_uri.clone();
}

int32_t CFileValueStoreBase::getMode() {
    return m_mode;
}

void CFileValueStoreBase::load(IInStream& input) {
    (void)input;
    notImplemented(u"load");
}

void CFileValueStoreBase::store(IOutStream& output) {
    (void)output;
    notImplemented(u"store");
}

void CFileValueStoreBase::storeString(const String& key, const String& value) {
    (void)key; (void)value;
    notImplemented(u"storeString");
}

void CFileValueStoreBase::storeInt(const String& key, int32_t value) {
    (void)key; (void)value;
    notImplemented(u"storeInt");
}

void CFileValueStoreBase::storeInt64(const String& key, int64_t value) {
    (void)key; (void)value;
    notImplemented(u"storeInt64");
}

void CFileValueStoreBase::storeBool(const String& key, bool value) {
    (void)key; (void)value;
    notImplemented(u"storeBool");
}

void CFileValueStoreBase::storeDouble(const String& key, double value) {
    (void)key; (void)value;
    notImplemented(u"storeDouble");
}

void CFileValueStoreBase::storeBinary(const String& key, IMemoryBlock* value) {
    (void)key; (void)value;
    notImplemented(u"storeBinary");
}

void CFileValueStoreBase::storeBinary(const String& key, const void* data, int32_t size) {
    (void)key; (void)data; (void)size;
    notImplemented(u"storeBinary");
}

String CFileValueStoreBase::loadString(const String& key, const String& defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    notImplemented(u"loadString");
}

int32_t CFileValueStoreBase::loadInt(const String& key, int32_t defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    notImplemented(u"loadInt");
}

int64_t CFileValueStoreBase::loadInt64(const String& key, int64_t defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    notImplemented(u"loadInt64");
}

bool CFileValueStoreBase::loadBool(const String& key, bool defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    notImplemented(u"loadBool");
}

double CFileValueStoreBase::loadDouble(const String& key, double defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    notImplemented(u"loadDouble");
}

P<IMemoryBlock> CFileValueStoreBase::loadBinary(const String& key, IMemoryBlock* defaultValue, bool* found) {
    (void)key; (void)defaultValue; (void)found;
    notImplemented(u"loadBinary");
}

P<IValueStore> CFileValueStoreBase::getSubStore(const String& key, int32_t mode) {
    (void)key; (void)mode;
    notImplemented(u"getSubStore");
}

bool CFileValueStoreBase::hasValue(const String& key) {
    (void)key;
    notImplemented(u"hasValue");
}

bool CFileValueStoreBase::hasSubStore(const String& key) {
    (void)key;
    notImplemented(u"hasSubStore");
}

P<IConstEnum> CFileValueStoreBase::getValueNames() {
    notImplemented(u"getValueNames");
}

P<IConstEnum> CFileValueStoreBase::getSubStoreNames() {
    notImplemented(u"getSubStoreNames");
}

void CFileValueStoreBase::removeValue(const String& key) {
    (void)key;
    notImplemented(u"removeValue");
}

void CFileValueStoreBase::removeSubStore(const String& key) {
    (void)key;
    notImplemented(u"removeSubStore");
}

void CFileValueStoreBase::flush() {
    notImplemented(u"flush");
}

void CFileValueStoreBase::reload() {
    notImplemented(u"reload");
}

void CFileValueStoreBase::assignTo(IValueStore& target) {
    (void)target;
    notImplemented(u"assignTo");
}

} // namespace tessel
