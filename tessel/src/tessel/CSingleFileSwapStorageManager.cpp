#include "tessel/CSingleFileSwapStorageManager.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "tessel/win32/swapFiles.h"

#include <cstdio>

namespace tessel {

CSingleFileSwapStorageManager::CSwapStorageBlock::CSwapStorageBlock(int64_t size) : m_size(size) {}

CSingleFileSwapStorageManager::CSwapStorageBlock::~CSwapStorageBlock() {
    if (m_path.empty())
        return;
    try {
        win32::removeSwapFile(m_path);
    } catch (const CException& error) {
        std::fprintf(stderr, "tessel: %s\n", error.what());
    }
}

int64_t CSingleFileSwapStorageManager::CSwapStorageBlock::getSize() {
    return m_size;
}

void CSingleFileSwapStorageManager::CSwapStorageBlock::load(void* buffer) {
    if (m_path.empty())
        throw CError(u"uri was not initialized");
    win32::readSwapFile(m_path, static_cast<uint8_t*>(buffer), m_size);
}

void CSingleFileSwapStorageManager::CSwapStorageBlock::store(const void* buffer) {
    if (m_path.empty())
        m_path = win32::createSwapFile();
    win32::writeSwapFile(m_path, static_cast<const uint8_t*>(buffer), m_size);
}

P<ISwapStorageBlock> CSingleFileSwapStorageManager::createBlock(int32_t size) {
    if (size < 0)
        throw CInvalidArgError(String::concat("size '", intToString(size)).append(String("'")),
                               String(u"CSingleFileSwapStorageManager::createBlock"), this);
    return make<CSwapStorageBlock>(size);
}

} // namespace tessel
