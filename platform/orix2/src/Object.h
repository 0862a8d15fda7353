#pragma once

#include "orix2/orix2.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// The base of every handle: a reference count, the texts handed out through "W" calls and
// the count of live handles that tests compare before and after.
struct ORIX_Object {
    ORIX_Object();
    virtual ~ORIX_Object();
    ORIX_Object(const ORIX_Object&) = delete;
    ORIX_Object& operator=(const ORIX_Object&) = delete;

    void addRef();
    // True when that was the last reference.
    bool release();

    // Keeps the text in the slot and answers its zero-terminated characters, valid until the
    // slot is filled again or the handle ends.
    const char16_t* keepText(int slot, std::u16string text);

    static int64_t liveCount();

private:
    std::atomic<int32_t> m_references{1};
    std::mutex m_textMutex;
    std::map<int, std::u16string> m_texts;
};

namespace orix2 {

// Slots of keepText, so that texts of different calls on one handle do not replace each other.
enum ETextSlot { eTextName, eTextPath, eTextTitle, eTextSourceUri, eTextRevision, eTextDescription };

void setLastError(int32_t code);

// The handle as T; none (and error 4) when it is null or of another kind.
template <class T> T* handleAs(ORIX_HANDLE handle) {
    T* object = handle ? dynamic_cast<T*>(handle) : nullptr;
    if (!object)
        setLastError(ORIX_ERROR_INVALID_PARAM);
    return object;
}

// Drops one reference of a handle the library holds itself.
inline void releaseHandle(ORIX_Object* object) {
    if (object && object->release())
        delete object;
}

// A counted reference to a handle, for the library's own members.
template <class T> class Ref {
public:
    Ref() = default;
    // Adopts the reference the object was made with.
    static Ref adopt(T* object) {
        Ref ref;
        ref.m_object = object;
        return ref;
    }
    explicit Ref(T* object) : m_object(object) {
        if (m_object)
            m_object->addRef();
    }
    Ref(const Ref& other) : Ref(other.m_object) {}
    Ref& operator=(const Ref& other) {
        Ref copy(other);
        std::swap(m_object, copy.m_object);
        return *this;
    }
    ~Ref() { releaseHandle(m_object); }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // Hands the reference to the caller of an API call.
    T* detach() {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }

private:
    T* m_object = nullptr;
};

// Text conversions between the library's UTF-16 and Linux's UTF-8; undecodable input
// becomes U+FFFD.
std::u16string utf16FromUTF8(const std::string& text);
std::string utf8FromUTF16(const std::u16string& text);
// The zero-terminated text, or an empty one for null.
std::u16string textOf(const char16_t* text);

} // namespace orix2
