#pragma once

#include <atomic>
#include <cstdint>

namespace tessel {

// The reference count inside every counted object. It starts at 1 for the creator;
// when the last release brings it to zero it is parked at a large negative value so
// references taken and dropped by the destructor never destroy the object twice.
class CReferencable {
public:
    static constexpr int32_t kDestroyingCount = -1000000;

    CReferencable() = default;
    CReferencable(const CReferencable&) : m_count(1) {}
    CReferencable& operator=(const CReferencable&) { return *this; }
    virtual ~CReferencable() = default;

    virtual void addRef() { m_count.fetch_add(1, std::memory_order_relaxed); }
    virtual void release() {
        if (m_count.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        m_count.store(kDestroyingCount, std::memory_order_relaxed);
        destroy();
    }
    virtual void destroy() { delete this; }

    int32_t getReferenceCount() const { return m_count.load(std::memory_order_relaxed); }

protected:
    // For objects that are recycled rather than destroyed: counted again from 1 for their next user.
    void reviveReferenceCount() { m_count.store(1, std::memory_order_relaxed); }

private:
    std::atomic<int32_t> m_count{1};
};

} // namespace tessel
