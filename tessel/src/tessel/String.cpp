#include "tessel/String.h"

#include "tessel/CString.h"

namespace tessel {

String::String() : m_object(getNullUTF8String()) {}

String::String(const String& other) : m_object(other.m_object) {}

String::String(P<IString>&& object) : m_object(std::move(object)) {
    if (!m_object)
        m_object = getNullUTF8String();
}

String::String(const P<IString>& object) : String(object.get()) {}

String::String(IString* object) : m_object(object ? object : getNullUTF8String().get()) {}

String::String(const unsigned int* text) {
    if (text)
        m_object = make<CUTF32String>(text, -1, CString::STORAGE_COPY);
    else
        m_object = getNullUTF32String();
}

String::~String() = default;

void String::initCodePageLiteral(const char* literal) {
    if (literal)
        m_object = make<CCPString>(literal, -1, -1, CString::STORAGE_STATIC);
    else
        m_object = getNullUTF8String();
}

void String::initWideLiteral(const char16_t* literal) {
    if (literal)
        m_object = make<CWCharString>(literal, -1, -1, CString::STORAGE_STATIC);
    else
        m_object = getNullWCharString();
}

void String::initCodePageCopy(const char* text) {
    if (text)
        m_object = make<CCPString>(text, -1, -1, CString::STORAGE_COPY);
    else
        m_object = getNullCPString();
}

void String::initWideCopy(const char16_t* text) {
    if (text)
        m_object = make<CWCharString>(text, -1, -1, CString::STORAGE_COPY);
    else
        m_object = getNullWCharString();
}

String& String::operator=(const String& other) {
    m_object = other.m_object;
    return *this;
}

String& String::operator=(P<IString>&& object) {
    if (object)
        m_object = std::move(object);
    else
        m_object = getNullUTF8String();
    return *this;
}

String& String::assign(IString* object) {
    m_object = object ? object : getNullUTF8String().get();
    return *this;
}

String& String::append(const String& other) {
    String joined(m_object->append(other));
    return *this = joined;
}

String String::operator+(const char16_t* text) const {
    return String(m_object->append(text));
}

String String::concat(const char* text, const String& string) {
    return String(string->prepend(text));
}

String String::replaceAll(const String& string, const String& pattern, const String& replacement) {
    return String(string->replace(pattern, replacement));
}

bool String::operator==(const String& other) const {
    return m_object->equals(other, IString::START, -1);
}

uint32_t String::hashCode() const {
    return m_object->hashCode();
}

String String::foldCase() const {
    return String(m_object->toLowerCase());
}

} // namespace tessel
