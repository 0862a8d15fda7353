#pragma once

#include "tessel/P.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace tessel {

class IString;

// The text value of the system: a small handle on a counted, immutable string object.
// A String is never empty-handed: where it would get no object it takes the shared
// UTF-8 null string. Copying shares the object.
//
// Narrow texts given to the constructors are in the code page (Windows-1252); wide
// texts are UTF-16.
class String {
public:
    String();
    String(const String& other);
    String(P<IString>&& object);
    String(const P<IString>& object);
    template <class T, class = std::enable_if_t<std::is_base_of_v<IString, T> && !std::is_same_v<T, IString>>>
    String(P<T>&& object) : String(P<IString>(std::move(object))) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<IString, T> && !std::is_same_v<T, IString>>>
    String(const P<T>& object) : String(static_cast<IString*>(object.get())) {}
    String(IString* object);
    // Literals are referred to, not copied.
    template <std::size_t N> String(const char (&literal)[N]) { initCodePageLiteral(literal); }
    template <std::size_t N> String(const char16_t (&literal)[N]) { initWideLiteral(literal); }
    // Zero-terminated texts are copied; a null pointer gives the null string of the encoding.
    template <class T, class = std::enable_if_t<std::is_same_v<T, const char*> || std::is_same_v<T, char*>>>
    String(T text) {
        initCodePageCopy(text);
    }
    template <class T, class = std::enable_if_t<std::is_same_v<T, const char16_t*> || std::is_same_v<T, char16_t*>>,
              class = void>
    String(T text) {
        initWideCopy(text);
    }
    // Zero-terminated UTF-32 text, copied.
    String(const unsigned int* text);
    ~String();

    String& operator=(const String& other);
    String& operator=(P<IString>&& object);
    String& assign(IString* object);

    IString* get() const noexcept { return m_object.get(); }
    IString* operator->() const noexcept { return m_object.get(); }
    IString& operator*() const noexcept { return *m_object; }

    // Appends another String's text in place (this String then refers to a new object).
    String& append(const String& other);
    // This String's text followed by a zero-terminated UTF-16 text.
    String operator+(const char16_t* text) const;
    // A zero-terminated Latin-1 text followed by the String's text.
    static String concat(const char* text, const String& string);
    // Every occurrence of the pattern replaced, case-sensitively; the same object when
    // the pattern does not occur.
    static String replaceAll(const String& string, const String& pattern, const String& replacement);
    // Same characters (code points), whatever the encodings.
    bool operator==(const String& other) const;
    uint32_t hashCode() const;
    // The text in lower case (simple mapping), for keys that ignore case.
    String foldCase() const;

private:
    void initCodePageLiteral(const char* literal);
    void initWideLiteral(const char16_t* literal);
    void initCodePageCopy(const char* text);
    void initWideCopy(const char16_t* text);

    P<IString> m_object;
};

// The shared strings, each created once: the empty (not null) UTF-8 string and the
// null string of each encoding.
P<IString>& emptyString();
P<IString>& getNullUTF8String();
P<IString>& getNullWCharString();
P<IString>& getNullCPString();
P<IString>& getNullLatin1String();
P<IString>& getNullUTF16String();
P<IString>& getNullUTF32String();

} // namespace tessel
