#pragma once

#include "tessel/CObject.h"
#include "tessel/IMemoryManager.h"
#include "tessel/IMutex.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace tessel {

class CCachedMemoryBlock;

// Pools of reusable blocks in power-of-two size classes. A request of n bytes falls into
// class floor(log2 n) (0 for n = 0) and gets a block of 2^(class+1) bytes, so any later
// request of that class fits without growing. Requests beyond the last class get plain
// blocks that never enter a pool. Each class has its own lock, held only while its pool
// list changes.
class CMemoryManager : public CObject, public virtual IMemoryManager {
public:
    // At most this many classes: a block of class 30 holds 2^31 bytes, beyond 32-bit sizes.
    static constexpr int32_t kMaxClassCount = 30;

    // 0 to kMaxClassCount classes; others raise CInvalidArgError.
    explicit CMemoryManager(int32_t classCount);
    ~CMemoryManager() override;
    CMemoryManager(const CMemoryManager&) = delete;
    CMemoryManager& operator=(const CMemoryManager&) = delete;

    P<IMemoryBlock> allocate(int32_t size) override;
    void purge() override;
    int32_t getCachedAmount() override;

    int32_t getClassCount() const { return m_classCount; }
    static int32_t getSizeClass(int32_t size);

    // Takes back a pooled block whose last reference was released. Blocks call it themselves.
    void giveBack(CCachedMemoryBlock* block);

private:
    struct SizeClass {
        P<IMutex> mutex;
        CCachedMemoryBlock* pool = nullptr;
    };

    // Kept wider than the 32 bits the interface reports, so many large waiting blocks
    // cannot wrap it.
    std::atomic<int64_t> m_cachedAmount{0};
    std::unique_ptr<SizeClass[]> m_classes;
    int32_t m_classCount;
};

} // namespace tessel
