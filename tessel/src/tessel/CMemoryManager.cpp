#include "tessel/CMemoryManager.h"

#include "tessel/CCachedMemoryBlock.h"
#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMutexLock.h"

#include <bit>
#include <limits>
#include <string>

namespace tessel {

namespace {

String amountText(const char* what, int64_t amount) {
    std::string text = std::string(what) + " '" + std::to_string(amount) + "'";
    return String(std::u16string(text.begin(), text.end()).c_str());
}

} // namespace

CMemoryManager::CMemoryManager(int32_t classCount) : m_classCount(classCount) {
    if (classCount < 0 || classCount > kMaxClassCount)
        throw CInvalidArgError(amountText("class count out of range", classCount), u"CMemoryManager", nullptr,
                               &typeid(CMemoryManager));
    m_classes.reset(new SizeClass[classCount]);
    for (int32_t i = 0; i < classCount; ++i)
        m_classes[i].mutex = createMutex();
}

CMemoryManager::~CMemoryManager() {
    // Blocks in use hold the manager, so only waiting blocks are left here.
    purge();
}

int32_t CMemoryManager::getSizeClass(int32_t size) {
    if (size <= 0)
        return 0;
    return int32_t(std::bit_width(uint32_t(size))) - 1;
}

P<IMemoryBlock> CMemoryManager::allocate(int32_t size) {
    if (size < 0)
        throw CInvalidArgError(amountText("negative size", size), u"allocate", this);
    int32_t sizeClass = getSizeClass(size);
    if (sizeClass >= m_classCount)
        return make<CMemoryBlock>(size);

    SizeClass& entry = m_classes[sizeClass];
    {
        CMutexLock lock(entry.mutex);
        if (CCachedMemoryBlock* block = entry.pool) {
            entry.pool = block->getNext();
            block->setNext(nullptr);
            block->revive();
            block->setSize(size);
            block->setOwner(this);
            m_cachedAmount.fetch_sub(int64_t(1) << sizeClass);
            return adopt<IMemoryBlock>(block);
        }
    }
    return adopt<IMemoryBlock>(new CCachedMemoryBlock(this, size, sizeClass));
}

void CMemoryManager::giveBack(CCachedMemoryBlock* block) {
    // The block's own reference may be the last one; the manager must outlive this call.
    P<CMemoryManager> keep(this);
    int32_t sizeClass = block->getSizeClass();
    {
        CMutexLock lock(m_classes[sizeClass].mutex);
        // The most recently returned block is reused first.
        block->setNext(m_classes[sizeClass].pool);
        m_classes[sizeClass].pool = block;
        block->setOwner(nullptr);
    }
    m_cachedAmount.fetch_add(int64_t(1) << sizeClass);
}

void CMemoryManager::purge() {
    for (int32_t i = 0; i < m_classCount; ++i) {
        CMutexLock lock(m_classes[i].mutex);
        int64_t freed = 0;
        for (CCachedMemoryBlock* block = m_classes[i].pool; block;) {
            CCachedMemoryBlock* next = block->getNext();
            delete block;
            freed += int64_t(1) << i;
            block = next;
        }
        m_classes[i].pool = nullptr;
        m_cachedAmount.fetch_sub(freed);
    }
}

int32_t CMemoryManager::getCachedAmount() {
    int64_t amount = m_cachedAmount.load();
    if (amount > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return int32_t(amount);
}

} // namespace tessel
