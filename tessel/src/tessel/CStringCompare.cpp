#include "tessel/CCharacterTables.h"
#include "tessel/CException.h"
#include "tessel/CString.h"
#include "tessel/CStringCharReader.h"
#include "tessel/CUTF16CharEncoding.h"
#include "tessel/cast.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <string>
#include <typeinfo>

namespace tessel {

namespace {

int32_t narrowLength(const char* text) {
    return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

bool isSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Whole UTF-16 strings compared unit by unit up to the first difference. False when a
// surrogate sits at that place, where only the character reader knows the order.
bool compareUTF16(const uint8_t* selfData, int32_t selfBytes, const uint8_t* textData, int32_t textBytes,
                  int& result) {
    const int32_t selfUnits = selfBytes / 2;
    const int32_t textUnits = textBytes / 2;
    if (selfUnits * 2 != selfBytes || textUnits * 2 != textBytes)
        return false;
    const int32_t common = std::min(selfUnits, textUnits);
    int32_t k = 0;
    char16_t a = 0;
    char16_t b = 0;
    for (; k < common; ++k) {
        std::memcpy(&a, selfData + 2 * k, 2);
        std::memcpy(&b, textData + 2 * k, 2);
        if (a != b)
            break;
    }
    if (k > 0) {
        char16_t before;
        std::memcpy(&before, selfData + 2 * (k - 1), 2);
        if (isSurrogate(before))
            return false;
    }
    if (k < common) {
        if (isSurrogate(a) || isSurrogate(b))
            return false;
        result = a < b ? -1 : 1;
        return true;
    }
    if (selfUnits == textUnits) {
        result = 0;
        return true;
    }
    char16_t next;
    if (selfUnits > textUnits) {
        std::memcpy(&next, selfData + 2 * k, 2);
        result = 1;
    } else {
        std::memcpy(&next, textData + 2 * k, 2);
        result = -1;
    }
    return !isSurrogate(next);
}

} // namespace

uint32_t CString::hashCode() {
    CStringCharReader reader(this);
    uint32_t hash = 0;
    char32_t codePoint;
    while (reader.next(codePoint))
        hash = ((hash << 3) ^ (hash >> 2) ^ codePoint) & 0x7FFFFFFF;
    return hash;
}

int CString::compareBody(CStringCharReader& text, const Position& start, int32_t n, bool noCase, bool prefix) {
    if (n < -1)
        throw CInvalidArgError(String("negative count"), String("CString::compare"), this);
    CStringCharReader self(this, resolve(start, "CString::compare"));
    const CCharacterTables* tables = noCase ? &CCharacterTables::get() : nullptr;
    for (int32_t k = 0; n == -1 || k < n; ++k) {
        char32_t t;
        char32_t c;
        if (!text.next(t))
            return prefix ? 0 : (self.hasMore() ? 1 : 0);
        if (!self.next(c))
            return -1;
        if (c != t) {
            if (tables) {
                c = tables->toLower(c);
                t = tables->toLower(t);
            }
            if (c != t)
                return c < t ? -1 : 1;
        }
    }
    return 0;
}

bool CString::equalsBody(CStringCharReader& text, int32_t textLength, const Position& start, int32_t n, bool noCase) {
    const Position from = resolve(start, "CString::equals");
    if (n == -1 && textLength >= 0 && m_length - from.index < textLength)
        return false;
    return compareBody(text, from, n, noCase, false) == 0;
}

bool CString::endsWithBody(CStringCharReader& text, int32_t textLength, bool noCase) {
    if (textLength < 0)
        textLength = text.getLength();
    if (m_length < textLength)
        return false;
    return compareBody(text, position(m_length - textLength), textLength, noCase, false) == 0;
}

int CString::compare(const char16_t* text, const Position& start, int32_t n) {
    CStringCharReader reader(text);
    return compareBody(reader, start, n, false, false);
}

int CString::compare(const char16_t* text, int32_t start, int32_t n) {
    return compare(text, position(start), n);
}

int CString::compare(const char* text, const Position& start, int32_t n) {
    CStringCharReader reader(text);
    return compareBody(reader, start, n, false, false);
}

int CString::compare(const char* text, int32_t start, int32_t n) {
    return compare(text, position(start), n);
}

int CString::compare(const String& text, const Position& start, int32_t n) {
    CStringCharReader reader(text.get());
    return compareBody(reader, start, n, false, false);
}

int CString::compare(const String& text, int32_t start, int32_t n) {
    if (start == 0 && n == -1 && text.get() && &typeid(*m_encoding) == &typeid(CUTF16CharEncoding) &&
        int64_t(m_length) * 2 == m_byteLength) {
        IString* other = text.get();
        if (other->hasEncodingId(ICharEncoding::UTF16_ID)) {
            const int32_t otherBytes = other->getByteLength();
            int result = 0;
            if (int64_t(other->getLength()) * 2 == otherBytes &&
                compareUTF16(m_data, m_byteLength, other->getData(), otherBytes, result))
                return result;
        }
    }
    return compare(text, position(start), n);
}

bool CString::equals(const char16_t* text, const Position& start, int32_t n) {
    CStringCharReader reader(text);
    return equalsBody(reader, -1, start, n, false);
}

bool CString::equals(const char16_t* text, int32_t start, int32_t n) {
    return equals(text, position(start), n);
}

bool CString::equals(const char* text, const Position& start, int32_t n) {
    CStringCharReader reader(text);
    return equalsBody(reader, narrowLength(text), start, n, false);
}

bool CString::equals(const char* text, int32_t start, int32_t n) {
    return equals(text, position(start), n);
}

bool CString::equals(const String& text, const Position& start, int32_t n) {
    CStringCharReader reader(text.get());
    return equalsBody(reader, text->getLength(), start, n, false);
}

bool CString::equals(const String& text, int32_t start, int32_t n) {
    return equals(text, position(start), n);
}

bool CString::startsWith(const char16_t* text, const Position& start) {
    CStringCharReader reader(text);
    return compareBody(reader, start, -1, false, true) == 0;
}

bool CString::startsWith(const char16_t* text, int32_t start) {
    return startsWith(text, position(start));
}

bool CString::startsWith(const char* text, const Position& start) {
    CStringCharReader reader(text);
    return compareBody(reader, start, -1, false, true) == 0;
}

bool CString::startsWith(const char* text, int32_t start) {
    return startsWith(text, position(start));
}

bool CString::startsWith(const String& text, const Position& start) {
    CStringCharReader reader(text.get());
    return compareBody(reader, start, -1, false, true) == 0;
}

bool CString::startsWith(const String& text, int32_t start) {
    return startsWith(text, position(start));
}

bool CString::endsWith(const char16_t* text) {
    CStringCharReader reader(text);
    return endsWithBody(reader, -1, false);
}

bool CString::endsWith(const char* text) {
    CStringCharReader reader(text);
    return endsWithBody(reader, narrowLength(text), false);
}

bool CString::endsWith(const String& text) {
    CStringCharReader reader(text.get());
    return endsWithBody(reader, text->getLength(), false);
}

int CString::compareTo(IComparable* other) {
    if (IString* text = queryCast<IString>(other)) {
        String held(text);
        return compare(held, START, -1);
    }
    // Not a string: order by class names, never equal.
    if (!other)
        return 1;
    return std::strcmp(typeid(*this).name(), typeid(*other).name()) < 0 ? -1 : 1;
}

int CString::compareNoCase(const char16_t* text, const Position& start, int32_t n) {
    CStringCharReader reader(text);
    return compareBody(reader, start, n, true, false);
}

int CString::compareNoCase(const char16_t* text, int32_t start, int32_t n) {
    return compareNoCase(text, position(start), n);
}

bool CString::equalsNoCase(const char16_t* text, const Position& start, int32_t n) {
    CStringCharReader reader(text);
    return equalsBody(reader, -1, start, n, true);
}

bool CString::equalsNoCase(const char16_t* text, int32_t start, int32_t n) {
    return equalsNoCase(text, position(start), n);
}

bool CString::startsWithNoCase(const char16_t* text, const Position& start) {
    CStringCharReader reader(text);
    return compareBody(reader, start, -1, true, true) == 0;
}

bool CString::startsWithNoCase(const char16_t* text, int32_t start) {
    return startsWithNoCase(text, position(start));
}

bool CString::endsWithNoCase(const char16_t* text) {
    CStringCharReader reader(text);
    return endsWithBody(reader, -1, true);
}

int CString::compareNoCase(const char* text, const Position& start, int32_t n) {
    CStringCharReader reader(text);
    return compareBody(reader, start, n, true, false);
}

int CString::compareNoCase(const char* text, int32_t start, int32_t n) {
    return compareNoCase(text, position(start), n);
}

bool CString::equalsNoCase(const char* text, const Position& start, int32_t n) {
    CStringCharReader reader(text);
    return equalsBody(reader, narrowLength(text), start, n, true);
}

bool CString::equalsNoCase(const char* text, int32_t start, int32_t n) {
    return equalsNoCase(text, position(start), n);
}

bool CString::startsWithNoCase(const char* text, const Position& start) {
    CStringCharReader reader(text);
    return compareBody(reader, start, -1, true, true) == 0;
}

bool CString::startsWithNoCase(const char* text, int32_t start) {
    return startsWithNoCase(text, position(start));
}

bool CString::endsWithNoCase(const char* text) {
    CStringCharReader reader(text);
    return endsWithBody(reader, narrowLength(text), true);
}

int CString::compareNoCase(const String& text, const Position& start, int32_t n) {
    CStringCharReader reader(text.get());
    return compareBody(reader, start, n, true, false);
}

int CString::compareNoCase(const String& text, int32_t start, int32_t n) {
    return compareNoCase(text, position(start), n);
}

bool CString::equalsNoCase(const String& text, const Position& start, int32_t n) {
    CStringCharReader reader(text.get());
    return equalsBody(reader, text->getLength(), start, n, true);
}

bool CString::equalsNoCase(const String& text, int32_t start, int32_t n) {
    return equalsNoCase(text, position(start), n);
}

bool CString::startsWithNoCase(const String& text, const Position& start) {
    CStringCharReader reader(text.get());
    return compareBody(reader, start, -1, true, true) == 0;
}

bool CString::startsWithNoCase(const String& text, int32_t start) {
    return startsWithNoCase(text, position(start));
}

bool CString::endsWithNoCase(const String& text) {
    CStringCharReader reader(text.get());
    return endsWithBody(reader, text->getLength(), true);
}

// Collation compares the texts as wide C strings (UTF-32 here) under the user's collation
// locale; without one, the C locale orders by code point.
namespace {

locale_t collationLocale() {
    static const locale_t locale = [] {
        locale_t user = newlocale(LC_COLLATE_MASK, "", locale_t(0));
        return user ? user : newlocale(LC_COLLATE_MASK, "C", locale_t(0));
    }();
    return locale;
}

std::wstring wideOf(IString* text) {
    static_assert(sizeof(wchar_t) == sizeof(char32_t));
    std::wstring wide;
    CStringCharReader reader(text);
    char32_t codePoint;
    while (reader.next(codePoint))
        wide.push_back(static_cast<wchar_t>(codePoint));
    return wide;
}

} // namespace

int CString::collateBody(IString* text, bool noCase) {
    String mine(this);
    String theirs(text);
    if (noCase) {
        mine = toLowerCase();
        theirs = text->toLowerCase();
    }
    const std::wstring a = wideOf(mine.get());
    const std::wstring b = wideOf(theirs.get());
    return wcscoll_l(a.c_str(), b.c_str(), collationLocale());
}

int CString::collate(const char16_t* text) {
    return collateBody(String(text ? text : u"").get(), false);
}

int CString::collate(const char* text) {
    // The one place where narrow text is read in the code page.
    return collateBody(String(text ? text : "").get(), false);
}

int CString::collate(const String& text) {
    return collateBody(text.get(), false);
}

int CString::collateNoCase(const char16_t* text) {
    return collateBody(String(text ? text : u"").get(), true);
}

int CString::collateNoCase(const char* text) {
    return collateBody(String(text ? text : "").get(), true);
}

int CString::collateNoCase(const String& text) {
    return collateBody(text.get(), true);
}

} // namespace tessel
