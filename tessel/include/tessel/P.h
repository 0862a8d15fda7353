#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace tessel {

template <class T> class P;
template <class T> P<T> adopt(T* object) noexcept;

// Counted pointer. While it points at an object it owns exactly one reference.
// Constructing or assigning from a plain pointer adds a reference (the object is
// already owned elsewhere, as a cast result is); a new object is handed over with
// `adopt` or made with `make`, which take over its first reference.
template <class T> class P {
public:
    P() noexcept = default;
    P(std::nullptr_t) noexcept {}
    P(T* object) noexcept : m_ptr(object) {
        if (m_ptr)
            m_ptr->addRef();
    }
    P(const P& other) noexcept : P(other.m_ptr) {}
    P(P&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    P(const P<U>& other) noexcept : P(static_cast<T*>(other.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    P(P<U>&& other) noexcept : m_ptr(static_cast<T*>(other.detach())) {}
    ~P() {
        if (m_ptr)
            m_ptr->release();
    }

    P& operator=(const P& other) noexcept { return assign(other.m_ptr); }
    P& operator=(T* object) noexcept { return assign(object); }
    P& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    P& operator=(P&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(m_ptr, std::exchange(other.m_ptr, nullptr));
            if (old)
                old->release();
        }
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> P& operator=(const P<U>& other) noexcept {
        return assign(static_cast<T*>(other.get()));
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> P& operator=(P<U>&& other) noexcept {
        T* old = std::exchange(m_ptr, static_cast<T*>(other.detach()));
        if (old)
            old->release();
        return *this;
    }

    // Takes over the object's first reference; a previous object is released first.
    void adoptObject(T* object) noexcept {
        T* old = std::exchange(m_ptr, object);
        if (old)
            old->release();
    }
    void reset() noexcept { adoptObject(nullptr); }
    // Gives up the pointer without releasing it; the caller owns the reference.
    [[nodiscard]] T* detach() noexcept { return std::exchange(m_ptr, nullptr); }

    T* get() const noexcept { return m_ptr; }
    T* operator->() const noexcept { return m_ptr; }
    T& operator*() const noexcept { return *m_ptr; }
    operator T*() const noexcept { return m_ptr; }

private:
    P& assign(T* object) noexcept {
        if (object)
            object->addRef();
        T* old = std::exchange(m_ptr, object);
        if (old)
            old->release();
        return *this;
    }

    T* m_ptr = nullptr;
};

template <class T> P<T> adopt(T* object) noexcept {
    P<T> result;
    result.adoptObject(object);
    return result;
}

// Creates a counted object and hands its first reference to the result.
template <class C, class... Args> P<C> make(Args&&... args) {
    return adopt(new C(std::forward<Args>(args)...));
}

} // namespace tessel
