#include "tessel/win32/CRegistryValueStore.h"

#include "tessel/CConstArray.h"
#include "tessel/CEmptyEnum.h"
#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"
#include "tessel/win32/win32Errors.h"

#include "registry/Registry.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace tessel::win32 {

namespace {

constexpr uint32_t kKeyRead = 0x20019;
constexpr uint32_t kKeyWrite = 0x20006;

std::string utf8(const String& text) {
    if (text->isNull())
        return std::string();
    String bytes = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

// A stored string: UTF-16 units without the terminator (size / 2 - 1 of them).
String textOf(IMemoryBlock* block) {
    int32_t units = block->getSize() / 2 - 1;
    return fromUTF16(block->getData(), units * 2);
}

P<IConstEnum> enumOf(const std::vector<std::string>& names) {
    P<CConstArray> array = make<CConstArray>();
    for (const std::string& name : names) {
        String text = fromUTF8(name.c_str(), int32_t(name.size()));
        array->add(text.get());
    }
    return array->getEnum();
}

} // namespace

CRegistryValueStore::CRegistryValueStore(const HKEY& parent, const String& subKeyPath, int32_t mode, uint8_t view)
    : m_mode(mode) {
    if (view != 0)
        throw CMethodNotImplementedError(u"CRegistryValueStore (registry views)", this);
    uint32_t mask = (uint32_t(view) << 8) | ((mode & 1) ? kKeyRead : 0);
    if (mode & 2) {
        m_key = createKey(parent, subKeyPath, mask | kKeyWrite);
        return;
    }
    HKEY key;
    int error = registry::openKey(parent, utf8(subKeyPath), false, key);
    if (error == ENOENT)
        return;
    if (error)
        throwWin32Error(error);
    m_key = key;
}

HKEY CRegistryValueStore::createKey(const HKEY& root, const String& path, uint32_t) {
    // The registry makes every missing key on the way in one step.
    HKEY key;
    int error = registry::createKey(root, utf8(path), key);
    if (error)
        throwWin32Error(error);
    return key;
}

void CRegistryValueStore::setValue(const String& name, uint32_t type, const void* data, uint32_t size) {
    if (!m_key)
        throwWin32Error(EACCES);
    int error = registry::setValue(m_key, utf8(name), type, data, size);
    if (error)
        throwWin32Error(error);
}

void CRegistryValueStore::load(IInStream&) {
    throw CMethodNotImplementedError(u"CRegistryValueStore::load", this);
}

void CRegistryValueStore::store(IOutStream&) {
    throw CMethodNotImplementedError(u"CRegistryValueStore::store", this);
}

int32_t CRegistryValueStore::getMode() {
    return m_mode;
}

void CRegistryValueStore::storeString(const String& key, const String& value) {
    String units = value->isNull() ? String(u"") : toUTF16(value);
    std::vector<uint8_t> bytes(size_t(units->getByteLength()) + 2, 0);
    if (units->getByteLength() > 0)
        std::memcpy(bytes.data(), units->getData(), size_t(units->getByteLength()));
    setValue(key, registry::REG_SZ, bytes.data(), uint32_t(bytes.size()));
}

void CRegistryValueStore::storeInt(const String& key, int32_t value) {
    setValue(key, registry::REG_DWORD, &value, 4);
}

void CRegistryValueStore::storeInt64(const String& key, int64_t value) {
    setValue(key, registry::REG_QWORD, &value, 8);
}

void CRegistryValueStore::storeBool(const String& key, bool value) {
    int32_t number = value ? 1 : 0;
    setValue(key, registry::REG_DWORD, &number, 4);
}

void CRegistryValueStore::storeDouble(const String& key, double value) {
    setValue(key, registry::REG_BINARY, &value, 8);
}

void CRegistryValueStore::storeBinary(const String& key, IMemoryBlock* value) {
    if (!value)
        throw CInvalidArgError(u"value", u"CRegistryValueStore::storeBinary", this);
    setValue(key, registry::REG_BINARY, value->getData(), uint32_t(value->getSize()));
}

void CRegistryValueStore::storeBinary(const String& key, const void* data, int32_t size) {
    if (size < 0 || (size > 0 && !data))
        throw CInvalidArgError(u"size", u"CRegistryValueStore::storeBinary", this);
    setValue(key, registry::REG_BINARY, data, uint32_t(size));
}

bool CRegistryValueStore::readFixed(const String& name, uint32_t type, void* buffer, uint32_t size) {
    if (!m_key)
        return false;
    uint32_t storedType = 0;
    size_t storedSize = size;
    int error = registry::queryValue(m_key, utf8(name), &storedType, buffer, &storedSize);
    if (error == ENOENT)
        return false;
    // A longer value than asked for is an error, not a miss.
    if (error)
        throwWin32Error(error);
    return storedType == type && storedSize == size;
}

bool CRegistryValueStore::readVariable(const String& name, uint32_t type, P<IMemoryBlock>& result) {
    if (!m_key)
        return false;
    std::string key = utf8(name);
    uint32_t storedType = 0;
    size_t size = 0;
    int error = registry::queryValue(m_key, key, &storedType, nullptr, &size);
    if (error == ENOENT)
        return false;
    if (error)
        throwWin32Error(error);
    if (storedType != type)
        return false;
    if (size > size_t(INT32_MAX))
        throwWin32Error(EOVERFLOW);
    P<CMemoryBlock> block = make<CMemoryBlock>(int32_t(size));
    error = registry::queryValue(m_key, key, &storedType, block->getData(), &size);
    if (error == ENOENT)
        return false;
    if (error)
        throwWin32Error(error);
    // Another process may have shortened it meanwhile, or changed its type.
    if (storedType != type)
        return false;
    block->setSize(int32_t(size));
    result = block;
    return true;
}

String CRegistryValueStore::loadString(const String& key, const String& defaultValue, bool* found) {
    P<IMemoryBlock> block;
    bool ok = readVariable(key, registry::REG_SZ, block) && block->getSize() > 1;
    if (found)
        *found = ok;
    return ok ? textOf(block.get()) : defaultValue;
}

int32_t CRegistryValueStore::loadInt(const String& key, int32_t defaultValue, bool* found) {
    int32_t value = 0;
    bool ok = readFixed(key, registry::REG_DWORD, &value, 4);
    if (found)
        *found = ok;
    return ok ? value : defaultValue;
}

int64_t CRegistryValueStore::loadInt64(const String& key, int64_t defaultValue, bool* found) {
    int64_t value = 0;
    bool ok = readFixed(key, registry::REG_QWORD, &value, 8);
    if (found)
        *found = ok;
    return ok ? value : defaultValue;
}

bool CRegistryValueStore::loadBool(const String& key, bool defaultValue, bool* found) {
    int32_t value = 0;
    bool ok = readFixed(key, registry::REG_DWORD, &value, 4);
    if (found)
        *found = ok;
    return ok ? value != 0 : defaultValue;
}

double CRegistryValueStore::loadDouble(const String& key, double defaultValue, bool* found) {
    double value = 0;
    bool ok = readFixed(key, registry::REG_BINARY, &value, 8);
    if (found)
        *found = ok;
    return ok ? value : defaultValue;
}

P<IMemoryBlock> CRegistryValueStore::loadBinary(const String& key, IMemoryBlock* defaultValue, bool* found) {
    P<IMemoryBlock> block;
    bool ok = readVariable(key, registry::REG_BINARY, block);
    if (found)
        *found = ok;
    return ok ? block : P<IMemoryBlock>(defaultValue);
}

P<IValueStore> CRegistryValueStore::getSubStore(const String& key, int32_t mode) {
    if (!m_key)
        return nullptr;
    P<CRegistryValueStore> child = make<CRegistryValueStore>(m_key, key, mode, 0);
    if (!child->hasKey())
        return nullptr;
    return child;
}

bool CRegistryValueStore::hasValue(const String& key) {
    return m_key && registry::queryValue(m_key, utf8(key), nullptr, nullptr, nullptr) == 0;
}

bool CRegistryValueStore::hasSubStore(const String& key) {
    HKEY child;
    return m_key && registry::openKey(m_key, utf8(key), false, child) == 0;
}

P<IConstEnum> CRegistryValueStore::getValueNames() {
    if (!m_key)
        return make<CEmptyEnum>();
    std::vector<std::string> names;
    int error = registry::valueNames(m_key, names);
    if (error)
        throwWin32Error(error);
    return enumOf(names);
}

P<IConstEnum> CRegistryValueStore::getSubStoreNames() {
    if (!m_key)
        return make<CEmptyEnum>();
    std::vector<std::string> names;
    int error = registry::subKeyNames(m_key, names);
    if (error)
        throwWin32Error(error);
    return enumOf(names);
}

void CRegistryValueStore::removeValue(const String& key) {
    if (!m_key)
        throwWin32Error(ENOENT);
    int error = registry::deleteValue(m_key, utf8(key));
    if (error)
        throwWin32Error(error);
}

void CRegistryValueStore::removeSubStore(const String& key) {
    if (!m_key)
        throwWin32Error(ENOENT);
    int error = registry::deleteTree(m_key, utf8(key));
    if (error)
        throwWin32Error(error);
}

void CRegistryValueStore::flush() {}

void CRegistryValueStore::reload() {}

void CRegistryValueStore::assignTo(IValueStore& target) {
    P<IConstEnum> names = getValueNames();
    while (names->hasMoreElements()) {
        String name(checkedCast<IString>(names->next().get()));
        uint32_t type = 0;
        int error = registry::queryValue(m_key, utf8(name), &type, nullptr, nullptr);
        if (error) {
            String message(u"CRegistryValueStore::assignTo failed with '");
            message.append(String(std::to_string(error).c_str())).append(u"'");
            throw CException(message);
        }
        switch (type) {
        case registry::REG_SZ:
            target.storeString(name, loadString(name, u"failed"));
            break;
        case registry::REG_EXPAND_SZ: {
            // Copied as the text it holds, unexpanded.
            P<IMemoryBlock> block;
            if (readVariable(name, type, block) && block->getSize() > 1)
                target.storeString(name, textOf(block.get()));
            else
                target.storeString(name, u"");
            break;
        }
        case registry::REG_BINARY: {
            P<IMemoryBlock> fallback = make<CMemoryBlock>(1024);
            target.storeBinary(name, loadBinary(name, fallback.get()).get());
            break;
        }
        case registry::REG_DWORD:
            target.storeInt(name, loadInt(name, -1));
            break;
        case registry::REG_DWORD_BIG_ENDIAN: {
            uint8_t bytes[4] = {};
            if (readFixed(name, type, bytes, 4))
                target.storeInt(name, int32_t(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 |
                                              uint32_t(bytes[2]) << 8 | uint32_t(bytes[3])));
            break;
        }
        case registry::REG_QWORD:
            target.storeInt64(name, loadInt64(name, -1));
            break;
        default:
            break;
        }
    }
    P<IConstEnum> children = getSubStoreNames();
    while (children->hasMoreElements()) {
        String name(checkedCast<IString>(children->next().get()));
        P<IValueStore> source = getSubStore(name, 1);
        P<IValueStore> copy = target.getSubStore(name, 2);
        if (source && copy)
            source->assignTo(*copy);
    }
}

} // namespace tessel::win32
