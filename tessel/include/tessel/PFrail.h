#pragma once

#include "tessel/P.h"

namespace tessel {

// A pointer that owns its object (like P<T>) or only watches it (weak), as its
// holder decides. Listener lists keep their entries this way.
template <class T> class PFrail {
public:
    PFrail() noexcept = default;
    // Weak: no reference taken.
    PFrail(T* object) noexcept : m_ptr(object), m_owning(false) {}
    PFrail(T* object, bool owning) noexcept : m_ptr(object), m_owning(owning) {
        if (m_owning && m_ptr)
            m_ptr->addRef();
    }
    PFrail(const P<T>& object) noexcept : PFrail(object.get(), true) {}
    PFrail(const PFrail& other) noexcept : PFrail(other.m_ptr, other.m_owning) {}
    PFrail(PFrail&& other) noexcept
        : m_ptr(std::exchange(other.m_ptr, nullptr)), m_owning(std::exchange(other.m_owning, true)) {}
    ~PFrail() { reset(); }

    PFrail& operator=(const PFrail& other) noexcept {
        if (other.m_owning && other.m_ptr)
            other.m_ptr->addRef();
        T* old = m_ptr;
        bool oldOwning = m_owning;
        m_ptr = other.m_ptr;
        m_owning = other.m_owning;
        if (oldOwning && old)
            old->release();
        return *this;
    }
    PFrail& operator=(PFrail&& other) noexcept {
        if (this != &other) {
            reset();
            m_ptr = std::exchange(other.m_ptr, nullptr);
            m_owning = std::exchange(other.m_owning, true);
        }
        return *this;
    }

    void reset() noexcept {
        T* old = std::exchange(m_ptr, nullptr);
        if (m_owning && old)
            old->release();
        m_owning = true;
    }

    T* get() const noexcept { return m_ptr; }
    T* operator->() const noexcept { return m_ptr; }
    T& operator*() const noexcept { return *m_ptr; }
    explicit operator bool() const noexcept { return m_ptr != nullptr; }
    bool isOwning() const noexcept { return m_owning; }

private:
    T* m_ptr = nullptr;
    bool m_owning = true;
};

} // namespace tessel
