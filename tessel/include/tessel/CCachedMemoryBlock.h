#pragma once

#include "tessel/CMemoryBlockBase.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

class CMemoryManager;

// A block of a memory manager's pool. Its buffer holds 2^(class+1) bytes. While in use it
// keeps its manager alive; when its last reference goes it returns to the manager's pool
// instead of being deleted, and waits there, detached, until it is handed out again.
class CCachedMemoryBlock : public CMemoryBlockBase {
public:
    // A new buffer of 2^(sizeClass+1) bytes for `manager`, holding `size` bytes.
    CCachedMemoryBlock(CMemoryManager* manager, int32_t size, int32_t sizeClass);
    ~CCachedMemoryBlock() override;

    // Grows to the capacity of a bigger block of the same manager by exchanging buffers
    // with it; never shrinks. Beyond the manager's classes it raises CCastError.
    void setCapacity(int32_t capacity) override;
    void assign(const void* source, int32_t length) override;
    // The block always owns its buffer.
    void makeOwnCopy() override {}

    int32_t getSizeClass() const { return m_sizeClass; }
    CCachedMemoryBlock* getNext() const { return m_next; }
    void setNext(CCachedMemoryBlock* next) { m_next = next; }
    // Attaches the block to a manager (which it then keeps alive) or, with none, detaches it.
    void setOwner(CMemoryManager* manager);
    // Counts the block from 1 again as it leaves its pool.
    void revive() { reviveReferenceCount(); }

protected:
    void destroy() override;

private:
    P<CMemoryManager> m_manager;
    CCachedMemoryBlock* m_next = nullptr;
    int32_t m_sizeClass;
};

} // namespace tessel
