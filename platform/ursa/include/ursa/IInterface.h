#pragma once

#include "ursa/ids.h"

#include <cstdint>
#include <utility>

namespace ursa {

// Root of the recording engine's counted interfaces. Every interface derives from it
// alone, so a pointer to any interface is also a pointer to its IInterface. Whoever gets
// an object from a create, get or query operation owns one reference.
class IInterface {
public:
    // The new count.
    virtual uint32_t AddRef() = 0;
    // The new count; the object is destroyed when it reaches 0.
    virtual uint32_t Release() = 0;
    // True and `out` = the object seen as the interface `id`, with a reference added;
    // false and `out` = null when the object does not offer it. Id 0 is the object itself.
    virtual bool QueryInterface(int32_t id, void** out) = 0;

protected:
    ~IInterface() = default;
};

// The object seen as interface T (with the id the engine uses for T), referenced, or
// null; a null object gives null.
template <class T>
T* queryInterface(IInterface* object, int32_t id) {
    void* out = nullptr;
    if (!object || !object->QueryInterface(id, &out))
        return nullptr;
    return static_cast<T*>(out);
}

// Holds one reference to an engine object and drops it when it goes.
template <class T>
class CPtr {
public:
    CPtr() = default;
    // Takes over a reference the caller owns.
    explicit CPtr(T* object) : m_object(object) {}
    CPtr(const CPtr& other) : m_object(other.m_object) {
        if (m_object)
            m_object->AddRef();
    }
    CPtr(CPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    CPtr& operator=(CPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~CPtr() {
        if (m_object)
            m_object->Release();
    }

    // Adds a reference of its own to an object the caller keeps.
    static CPtr share(T* object) {
        if (object)
            object->AddRef();
        return CPtr(object);
    }
    // The object as interface U, referenced, or null.
    template <class U>
    CPtr<U> query(int32_t id) const {
        return CPtr<U>(queryInterface<U>(m_object, id));
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // Hands the reference to the caller.
    T* detach() { return std::exchange(m_object, nullptr); }
    // The slot for an out argument; drops what was held.
    T** out() {
        reset();
        return &m_object;
    }
    void reset() {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }

private:
    T* m_object = nullptr;
};

} // namespace ursa
