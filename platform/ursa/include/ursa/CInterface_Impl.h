#pragma once

#include "ursa/IInterface.h"

#include <atomic>
#include <cstdint>

namespace ursa {

// Base of the system's engine objects: one interface I answered as `Id` and as 0. The
// count starts at 1 (the creator's reference) and is a plain, not atomic, number: such
// objects are used by one thread at a time. The virtual destructor follows I's operations.
template <class I, int32_t Id, class B = IInterface>
class CInterface_Impl : public I {
public:
    static constexpr int32_t kInterfaceId = Id;

    uint32_t AddRef() override { return static_cast<uint32_t>(++m_refCount); }
    uint32_t Release() override {
        if (--m_refCount <= 0) {
            delete this;
            return 0;
        }
        return static_cast<uint32_t>(m_refCount);
    }
    bool QueryInterface(int32_t id, void** out) override {
        if (!out)
            return false;
        if (id == 0 || id == Id) {
            *out = static_cast<I*>(this);
            AddRef();
            return true;
        }
        *out = nullptr;
        return false;
    }
    virtual ~CInterface_Impl() = default;

protected:
    CInterface_Impl() = default;
    CInterface_Impl(const CInterface_Impl&) = delete;
    CInterface_Impl& operator=(const CInterface_Impl&) = delete;

private:
    int32_t m_refCount = 1;
};

// The same contract with an atomic count, for objects released from several threads.
template <class I, int32_t Id>
class CThreadSafeInterface_Impl : public I {
public:
    static constexpr int32_t kInterfaceId = Id;

    uint32_t AddRef() override { return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1; }
    uint32_t Release() override {
        const uint32_t before = m_refCount.fetch_sub(1, std::memory_order_acq_rel);
        if (before == 1) {
            delete this;
            return 0;
        }
        return before - 1;
    }
    bool QueryInterface(int32_t id, void** out) override {
        if (!out)
            return false;
        if (id == 0 || id == Id) {
            *out = static_cast<I*>(this);
            AddRef();
            return true;
        }
        *out = nullptr;
        return false;
    }
    virtual ~CThreadSafeInterface_Impl() = default;

protected:
    CThreadSafeInterface_Impl() = default;
    CThreadSafeInterface_Impl(const CThreadSafeInterface_Impl&) = delete;
    CThreadSafeInterface_Impl& operator=(const CThreadSafeInterface_Impl&) = delete;

private:
    std::atomic<uint32_t> m_refCount{1};
};

// A class with a second interface face answers the common operations of that face with
// those of its main base.
#define URSA_FORWARD_COUNT(Base)                                                                  \
    uint32_t AddRef() override { return Base::AddRef(); }                                        \
    uint32_t Release() override { return Base::Release(); }

} // namespace ursa
