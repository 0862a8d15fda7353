#include "tessel/CCharacterTables.h"
#include "tessel/CException.h"
#include "tessel/CString.h"
#include "tessel/CStringCharReader.h"
#include "tessel/CUTF16CharEncoding.h"
#include "tessel/CUTF8CharEncoding.h"

#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <string_view>
#include <typeinfo>

#include "stringArguments.h"

namespace tessel {

using stringArguments::decode;

namespace {

// Matches characters case-sensitively, or through the lower-case mapping.
class CCharMatcher {
public:
    explicit CCharMatcher(bool noCase) : m_tables(noCase ? &CCharacterTables::get() : nullptr) {}

    char32_t fold(char32_t c) const { return m_tables ? m_tables->toLower(c) : c; }
    bool same(char32_t a, char32_t b) const { return a == b || (m_tables && fold(a) == fold(b)); }
    // Index of the first character of the set that matches c, or -1.
    int32_t indexIn(const std::u32string& set, char32_t c) const {
        for (size_t i = 0; i < set.size(); ++i) {
            if (same(set[i], c))
                return static_cast<int32_t>(i);
        }
        return -1;
    }

private:
    const CCharacterTables* m_tables;
};

void setWhich(int32_t* which, int32_t value) {
    if (which)
        *which = value;
}

// The first place of a needle of `m` units in `n` units of text, or -1. Candidates come
// sixteen bytes at a time from where the needle's first two units stand side by side.
template <class Unit> int64_t findUnits(const Unit* text, size_t n, const Unit* needle, size_t m) {
    if (m == 0)
        return 0;
    if (m > n)
        return -1;
    size_t i = 0;
#if defined(__SSE2__)
    if (m >= 2) {
        constexpr size_t kLanes = 16 / sizeof(Unit);
        const __m128i first = sizeof(Unit) == 1 ? _mm_set1_epi8(char(needle[0])) : _mm_set1_epi16(short(needle[0]));
        const __m128i second = sizeof(Unit) == 1 ? _mm_set1_epi8(char(needle[1])) : _mm_set1_epi16(short(needle[1]));
        // Both loads stay inside the text: the second one reads one unit further.
        for (; i + kLanes + 1 <= n && i + m <= n; i += kLanes) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 1));
            const __m128i hits = sizeof(Unit) == 1
                                     ? _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second))
                                     : _mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, second));
            unsigned mask = unsigned(_mm_movemask_epi8(hits));
            while (mask != 0) {
                const size_t at = i + size_t(__builtin_ctz(mask)) / sizeof(Unit);
                if (at + m <= n && std::memcmp(text + at + 2, needle + 2, (m - 2) * sizeof(Unit)) == 0)
                    return int64_t(at);
                // Both bytes of a 16-bit lane are set together.
                mask &= sizeof(Unit) == 1 ? mask - 1 : ~(3u << __builtin_ctz(mask));
            }
        }
    }
#endif
    for (; i + m <= n; ++i) {
        if (text[i] == needle[0] && std::memcmp(text + i, needle, m * sizeof(Unit)) == 0)
            return int64_t(i);
    }
    return -1;
}

// Case-sensitive search in a string whose characters are each one code unit: all-ASCII
// UTF-8 or UTF-16 without surrogates (its length says so). Character index and unit index
// are then the same, so the search runs over the units.
class CUnitSearch {
public:
    // False when the string is not of that kind.
    bool prepare(const uint8_t* data, int32_t byteLength, int32_t length, ICharEncoding* encoding,
                 const std::u32string& pattern) {
        const bool utf8 = &typeid(*encoding) == &typeid(CUTF8CharEncoding);
        const bool utf16 = &typeid(*encoding) == &typeid(CUTF16CharEncoding);
        m_unit = utf8 ? 1 : 2;
        if (!(utf8 || utf16) || int64_t(length) * m_unit != byteLength ||
            reinterpret_cast<uintptr_t>(data) % m_unit != 0)
            return false;
        m_data = data;
        m_length = length;
        m_size = pattern.size();
        // A character these units cannot hold matches nowhere.
        m_impossible = false;
        for (char32_t c : pattern) {
            if (utf8 ? c >= 0x80 : (c >= 0x10000 || (c >= 0xD800 && c <= 0xDFFF)))
                m_impossible = true;
        }
        if (utf8)
            m_narrow.assign(pattern.begin(), pattern.end());
        else
            m_wide.assign(pattern.begin(), pattern.end());
        return true;
    }

    // False when the start is no unit boundary of the string.
    bool find(const IString::Position& start, IString::Position& found, IString::Position* matchEnd) const {
        if (start.index < 0 || start.index > m_length || start.offset != start.index * m_unit)
            return false;
        found = IString::NOT_FOUND;
        if (m_impossible || size_t(m_length - start.index) < m_size)
            return true;
        const size_t rest = size_t(m_length - start.index);
        // The C library's search is the quicker one for longer needles.
        if (m_unit == 1 && m_size >= 4) {
            const void* found8 = memmem(m_data + start.offset, rest, m_narrow.data(), m_size);
            if (!found8)
                return true;
            const size_t at = size_t(static_cast<const uint8_t*>(found8) - m_data);
            found = {int32_t(at), int32_t(at)};
            if (matchEnd)
                *matchEnd = {int32_t(at + m_size), int32_t(at + m_size)};
            return true;
        }
        const int64_t hit =
            m_unit == 1 ? findUnits(m_data + start.offset, rest, reinterpret_cast<const uint8_t*>(m_narrow.data()), m_size)
                        : findUnits(reinterpret_cast<const char16_t*>(m_data) + start.index, rest, m_wide.data(), m_size);
        if (hit < 0)
            return true;
        const size_t at = size_t(start.index) + size_t(hit);
        found = {int32_t(at), int32_t(at) * m_unit};
        if (matchEnd)
            *matchEnd = {int32_t(at + m_size), int32_t(at + m_size) * m_unit};
        return true;
    }

private:
    const uint8_t* m_data = nullptr;
    int32_t m_length = 0;
    int32_t m_unit = 1;
    size_t m_size = 0;
    bool m_impossible = false;
    std::string m_narrow;
    std::u16string m_wide;
};

} // namespace

IString::Position CString::findText(const Text& pattern, const Position& from, bool noCase, Position* matchEnd) {
    const Position start = resolve(from, "CString::find");
    if (pattern.empty()) {
        if (matchEnd)
            *matchEnd = start;
        return start;
    }
    if (int64_t(m_length) - start.index < int64_t(pattern.size()))
        return NOT_FOUND;
    if (!noCase) {
        CUnitSearch units;
        Position found;
        if (units.prepare(m_data, m_byteLength, m_length, m_encoding.get(), pattern) &&
            units.find(start, found, matchEnd))
            return found;
    }
    const CCharMatcher matcher(noCase);
    CStringCharReader text(this, start);
    Position candidate;
    char32_t codePoint;
    // Each start is tried in turn; only a matching first character opens a second reader.
    while (text.next(codePoint, &candidate)) {
        if (int64_t(m_length) - candidate.index < int64_t(pattern.size()))
            break;
        if (!matcher.same(codePoint, pattern[0]))
            continue;
        Position end = text.getPosition();
        if (pattern.size() > 1) {
            CStringCharReader rest(this, end);
            size_t matched = 1;
            char32_t other;
            while (matched < pattern.size() && rest.next(other) && matcher.same(other, pattern[matched]))
                ++matched;
            if (matched < pattern.size())
                continue;
            end = rest.getPosition();
        }
        if (matchEnd)
            *matchEnd = end;
        return candidate;
    }
    return NOT_FOUND;
}

IString::Position CString::findAnyChar(const Text& set, const Position& from, bool noCase, int32_t* which,
                                       Position* matchEnd) {
    const Position start = resolve(from, "CString::find");
    setWhich(which, -1);
    if (set.empty())
        return NOT_FOUND;
    const CCharMatcher matcher(noCase);
    CStringCharReader text(this, start);
    Position where;
    char32_t codePoint;
    while (text.next(codePoint, &where)) {
        const int32_t index = matcher.indexIn(set, codePoint);
        if (index >= 0) {
            setWhich(which, index);
            if (matchEnd)
                *matchEnd = text.getPosition();
            return where;
        }
    }
    return NOT_FOUND;
}

IString::Position CString::findFirstOfAny(const Texts& patterns, const Position& from, bool noCase, int32_t* which,
                                          Position* matchEnd) {
    // One walk that tries every entry, in list order, at each character: the same answer as
    // searching each entry on its own, but the walk stops at the first match instead of
    // running every entry that does not occur to the end of the text, which made repeated
    // searches (counting, replacing, splitting) quadratic.
    const Position start = resolve(from, "CString::find");
    setWhich(which, -1);
    size_t shortest = 0;
    for (const Text& pattern : patterns) {
        // Empty entries would match everywhere without ever moving on; they are left out.
        if (!pattern.empty() && (shortest == 0 || pattern.size() < shortest))
            shortest = pattern.size();
    }
    if (shortest == 0)
        return NOT_FOUND;
    const CCharMatcher matcher(noCase);
    CStringCharReader text(this, start);
    Position candidate;
    char32_t codePoint;
    while (text.next(codePoint, &candidate)) {
        const int64_t left = int64_t(m_length) - candidate.index;
        if (left < int64_t(shortest))
            break;
        const Position behind = text.getPosition();
        for (size_t i = 0; i < patterns.size(); ++i) {
            const Text& pattern = patterns[i];
            if (pattern.empty() || left < int64_t(pattern.size()) || !matcher.same(codePoint, pattern[0]))
                continue;
            Position end = behind;
            if (pattern.size() > 1) {
                CStringCharReader rest(this, behind);
                size_t matched = 1;
                char32_t other;
                while (matched < pattern.size() && rest.next(other) && matcher.same(other, pattern[matched]))
                    ++matched;
                if (matched < pattern.size())
                    continue;
                end = rest.getPosition();
            }
            setWhich(which, static_cast<int32_t>(i));
            if (matchEnd)
                *matchEnd = end;
            return candidate;
        }
    }
    return NOT_FOUND;
}

IString::Position CString::findLastText(const Text& pattern, const Position& from, bool noCase) {
    const int64_t patternLength = static_cast<int64_t>(pattern.size());
    int64_t last = m_length - patternLength;
    if (from.index != -1) {
        const Position limit = resolve(from, "CString::findLast");
        if (limit.index < last)
            last = limit.index;
    }
    if (last < 0)
        return NOT_FOUND;
    if (last == m_length)
        return {m_length, m_byteLength};
    // Forward searches, so that this also works where the encoding cannot read backwards.
    Position previous = NOT_FOUND;
    for (Position search = START;;) {
        const Position found = findText(pattern, search, noCase, nullptr);
        if (found == NOT_FOUND || found.index > last)
            return previous;
        if (found.index == last)
            return found;
        previous = found;
        search = advance(found, 1);
    }
}

IString::Position CString::findLastAnyChar(const Text& set, const Position& from, bool noCase, int32_t* which) {
    setWhich(which, -1);
    Position behind = END;
    if (from.index != -1) {
        const Position limit = resolve(from, "CString::findLast");
        if (limit.index < m_length)
            behind = advance(limit, 1);
    }
    if (set.empty())
        return NOT_FOUND;
    const CCharMatcher matcher(noCase);
    Position where;
    char32_t codePoint;
    if (canReverse()) {
        CStringCharReader text(this, behind, false);
        while (text.next(codePoint, &where)) {
            const int32_t index = matcher.indexIn(set, codePoint);
            if (index >= 0) {
                setWhich(which, index);
                return where;
            }
        }
        return NOT_FOUND;
    }
    const int32_t end = behind.index == -1 ? m_length : behind.index;
    Position found = NOT_FOUND;
    CStringCharReader text(this);
    while (text.next(codePoint, &where) && where.index < end) {
        const int32_t index = matcher.indexIn(set, codePoint);
        if (index >= 0) {
            setWhich(which, index);
            found = where;
        }
    }
    return found;
}

IString::Position CString::findLastOfAny(const Texts& patterns, const Position& from, bool noCase, int32_t* which) {
    Position best = NOT_FOUND;
    int32_t bestIndex = -1;
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (patterns[i].empty())
            continue;
        const Position found = findLastText(patterns[i], from, noCase);
        if (found != NOT_FOUND && (best == NOT_FOUND || found.index > best.index)) {
            best = found;
            bestIndex = static_cast<int32_t>(i);
        }
    }
    setWhich(which, bestIndex);
    return best;
}

int32_t CString::countMatches(const Finder& finder) {
    int32_t count = 0;
    for (Position from = START;;) {
        Position end;
        const Position found = finder(*this, from, &end, nullptr);
        if (found == NOT_FOUND || end.offset <= found.offset)
            return count;
        ++count;
        from = end;
    }
}

CString::Finder CString::textFinder(const Text& pattern, bool noCase) {
    if (noCase || pattern.empty()) {
        return [&pattern, noCase](CString& text, const Position& from, Position* end, int32_t* which) {
            setWhich(which, 0);
            return text.findText(pattern, from, noCase, end);
        };
    }
    // Counting and replacing search one text again and again: its units are looked at once.
    struct Prepared {
        const CString* text = nullptr;
        bool usable = false;
        CUnitSearch units;
    };
    auto prepared = std::make_shared<Prepared>();
    return [&pattern, prepared](CString& text, const Position& from, Position* end, int32_t* which) {
        setWhich(which, 0);
        if (prepared->text != &text) {
            prepared->text = &text;
            prepared->usable =
                prepared->units.prepare(text.m_data, text.m_byteLength, text.m_length, text.m_encoding.get(), pattern);
        }
        if (Position found; prepared->usable && prepared->units.find(from, found, end))
            return found;
        return text.findText(pattern, from, false, end);
    };
}

CString::Finder CString::anyCharFinder(const Text& set, bool noCase) {
    return [&set, noCase](CString& text, const Position& from, Position* end, int32_t* which) {
        return text.findAnyChar(set, from, noCase, which, end);
    };
}

CString::Finder CString::anyTextFinder(const Texts& patterns, bool noCase) {
    return [&patterns, noCase](CString& text, const Position& from, Position* end, int32_t* which) {
        return text.findFirstOfAny(patterns, from, noCase, which, end);
    };
}

IString::Position CString::find(char32_t character, const Position& start) {
    return findAnyChar(decode(character), start, false, nullptr, nullptr);
}

IString::Position CString::find(char32_t character, int32_t start) {
    return find(character, position(start));
}

IString::Position CString::find(const char16_t* text, const Position& start) {
    return findText(decode(text), start, false, nullptr);
}

IString::Position CString::find(const char16_t* text, int32_t start) {
    return find(text, position(start));
}

IString::Position CString::find(const char* text, const Position& start) {
    return findText(decode(text), start, false, nullptr);
}

IString::Position CString::find(const char* text, int32_t start) {
    return find(text, position(start));
}

IString::Position CString::find(const String& text, const Position& start) {
    return findText(decode(text), start, false, nullptr);
}

IString::Position CString::find(const String& text, int32_t start) {
    return find(text, position(start));
}

IString::Position CString::findNoCase(char32_t character, const Position& start) {
    return findAnyChar(decode(character), start, true, nullptr, nullptr);
}

IString::Position CString::findNoCase(char32_t character, int32_t start) {
    return findNoCase(character, position(start));
}

IString::Position CString::findNoCase(const char16_t* text, const Position& start) {
    return findText(decode(text), start, true, nullptr);
}

IString::Position CString::findNoCase(const char16_t* text, int32_t start) {
    return findNoCase(text, position(start));
}

IString::Position CString::findNoCase(const char* text, const Position& start) {
    return findText(decode(text), start, true, nullptr);
}

IString::Position CString::findNoCase(const char* text, int32_t start) {
    return findNoCase(text, position(start));
}

IString::Position CString::findNoCase(const String& text, const Position& start) {
    return findText(decode(text), start, true, nullptr);
}

IString::Position CString::findNoCase(const String& text, int32_t start) {
    return findNoCase(text, position(start));
}

IString::Position CString::findFirstOf(const TextList<const char16_t*>& texts, const Position& start, int32_t* which) {
    return findFirstOfAny(decode(texts), start, false, which, nullptr);
}

IString::Position CString::findFirstOf(const TextList<const char16_t*>& texts, int32_t start, int32_t* which) {
    return findFirstOf(texts, position(start), which);
}

IString::Position CString::findFirstOf(const TextList<const char*>& texts, const Position& start, int32_t* which) {
    return findFirstOfAny(decode(texts), start, false, which, nullptr);
}

IString::Position CString::findFirstOf(const TextList<const char*>& texts, int32_t start, int32_t* which) {
    return findFirstOf(texts, position(start), which);
}

IString::Position CString::findFirstOf(const TextList<String>& texts, const Position& start, int32_t* which) {
    return findFirstOfAny(decode(texts), start, false, which, nullptr);
}

IString::Position CString::findFirstOf(const TextList<String>& texts, int32_t start, int32_t* which) {
    return findFirstOf(texts, position(start), which);
}

IString::Position CString::findFirstOf(const TextRef<char16_t>& set, const Position& start, int32_t* which) {
    return findAnyChar(decode(set), start, false, which, nullptr);
}

IString::Position CString::findFirstOf(const TextRef<char16_t>& set, int32_t start, int32_t* which) {
    return findFirstOf(set, position(start), which);
}

IString::Position CString::findFirstOf(const TextRef<char>& set, const Position& start, int32_t* which) {
    return findAnyChar(decode(set), start, false, which, nullptr);
}

IString::Position CString::findFirstOf(const TextRef<char>& set, int32_t start, int32_t* which) {
    return findFirstOf(set, position(start), which);
}

IString::Position CString::findFirstOf(const TextRef<char32_t>& set, const Position& start, int32_t* which) {
    return findAnyChar(decode(set), start, false, which, nullptr);
}

IString::Position CString::findFirstOf(const TextRef<char32_t>& set, int32_t start, int32_t* which) {
    return findFirstOf(set, position(start), which);
}

IString::Position CString::findFirstOfNoCase(const TextList<const char16_t*>& texts, const Position& start,
                                             int32_t* which) {
    return findFirstOfAny(decode(texts), start, true, which, nullptr);
}

IString::Position CString::findFirstOfNoCase(const TextList<const char16_t*>& texts, int32_t start, int32_t* which) {
    return findFirstOfNoCase(texts, position(start), which);
}

IString::Position CString::findFirstOfNoCase(const TextList<const char*>& texts, const Position& start,
                                             int32_t* which) {
    return findFirstOfAny(decode(texts), start, true, which, nullptr);
}

IString::Position CString::findFirstOfNoCase(const TextList<const char*>& texts, int32_t start, int32_t* which) {
    return findFirstOfNoCase(texts, position(start), which);
}

IString::Position CString::findFirstOfNoCase(const TextList<String>& texts, const Position& start, int32_t* which) {
    return findFirstOfAny(decode(texts), start, true, which, nullptr);
}

IString::Position CString::findFirstOfNoCase(const TextList<String>& texts, int32_t start, int32_t* which) {
    return findFirstOfNoCase(texts, position(start), which);
}

IString::Position CString::findFirstOfNoCase(const TextRef<char16_t>& set, const Position& start, int32_t* which) {
    return findAnyChar(decode(set), start, true, which, nullptr);
}

IString::Position CString::findFirstOfNoCase(const TextRef<char16_t>& set, int32_t start, int32_t* which) {
    return findFirstOfNoCase(set, position(start), which);
}

IString::Position CString::findFirstOfNoCase(const TextRef<char>& set, const Position& start, int32_t* which) {
    return findAnyChar(decode(set), start, true, which, nullptr);
}

IString::Position CString::findFirstOfNoCase(const TextRef<char>& set, int32_t start, int32_t* which) {
    return findFirstOfNoCase(set, position(start), which);
}

IString::Position CString::findFirstOfNoCase(const TextRef<char32_t>& set, const Position& start, int32_t* which) {
    return findAnyChar(decode(set), start, true, which, nullptr);
}

IString::Position CString::findFirstOfNoCase(const TextRef<char32_t>& set, int32_t start, int32_t* which) {
    return findFirstOfNoCase(set, position(start), which);
}

IString::Position CString::findLast(const char16_t* text, const Position& from) {
    return findLastText(decode(text), from, false);
}

IString::Position CString::findLast(const char16_t* text, int32_t from) {
    return findLast(text, position(from));
}

IString::Position CString::findLast(const char* text, const Position& from) {
    return findLastText(decode(text), from, false);
}

IString::Position CString::findLast(const char* text, int32_t from) {
    return findLast(text, position(from));
}

IString::Position CString::findLast(const String& text, const Position& from) {
    return findLastText(decode(text), from, false);
}

IString::Position CString::findLast(const String& text, int32_t from) {
    return findLast(text, position(from));
}

IString::Position CString::findLast(char32_t character, const Position& from) {
    return findLastAnyChar(decode(character), from, false, nullptr);
}

IString::Position CString::findLast(char32_t character, int32_t from) {
    return findLast(character, position(from));
}

IString::Position CString::findLastNoCase(const char16_t* text, const Position& from) {
    return findLastText(decode(text), from, true);
}

IString::Position CString::findLastNoCase(const char16_t* text, int32_t from) {
    return findLastNoCase(text, position(from));
}

IString::Position CString::findLastNoCase(const char* text, const Position& from) {
    return findLastText(decode(text), from, true);
}

IString::Position CString::findLastNoCase(const char* text, int32_t from) {
    return findLastNoCase(text, position(from));
}

IString::Position CString::findLastNoCase(const String& text, const Position& from) {
    return findLastText(decode(text), from, true);
}

IString::Position CString::findLastNoCase(const String& text, int32_t from) {
    return findLastNoCase(text, position(from));
}

IString::Position CString::findLastNoCase(char32_t character, const Position& from) {
    return findLastAnyChar(decode(character), from, true, nullptr);
}

IString::Position CString::findLastNoCase(char32_t character, int32_t from) {
    return findLastNoCase(character, position(from));
}

IString::Position CString::findLastOf(const TextList<const char16_t*>& texts, const Position& from, int32_t* which) {
    return findLastOfAny(decode(texts), from, false, which);
}

IString::Position CString::findLastOf(const TextList<const char16_t*>& texts, int32_t from, int32_t* which) {
    return findLastOf(texts, position(from), which);
}

IString::Position CString::findLastOf(const TextList<const char*>& texts, const Position& from, int32_t* which) {
    return findLastOfAny(decode(texts), from, false, which);
}

IString::Position CString::findLastOf(const TextList<const char*>& texts, int32_t from, int32_t* which) {
    return findLastOf(texts, position(from), which);
}

IString::Position CString::findLastOf(const TextList<String>& texts, const Position& from, int32_t* which) {
    return findLastOfAny(decode(texts), from, false, which);
}

IString::Position CString::findLastOf(const TextList<String>& texts, int32_t from, int32_t* which) {
    return findLastOf(texts, position(from), which);
}

IString::Position CString::findLastOf(const TextRef<char16_t>& set, const Position& from, int32_t* which) {
    return findLastAnyChar(decode(set), from, false, which);
}

IString::Position CString::findLastOf(const TextRef<char16_t>& set, int32_t from, int32_t* which) {
    return findLastOf(set, position(from), which);
}

IString::Position CString::findLastOf(const TextRef<char>& set, const Position& from, int32_t* which) {
    return findLastAnyChar(decode(set), from, false, which);
}

IString::Position CString::findLastOf(const TextRef<char>& set, int32_t from, int32_t* which) {
    return findLastOf(set, position(from), which);
}

IString::Position CString::findLastOf(const TextRef<char32_t>& set, const Position& from, int32_t* which) {
    return findLastAnyChar(decode(set), from, false, which);
}

IString::Position CString::findLastOf(const TextRef<char32_t>& set, int32_t from, int32_t* which) {
    return findLastOf(set, position(from), which);
}

IString::Position CString::findLastOfNoCase(const TextList<const char16_t*>& texts, const Position& from,
                                            int32_t* which) {
    return findLastOfAny(decode(texts), from, true, which);
}

IString::Position CString::findLastOfNoCase(const TextList<const char16_t*>& texts, int32_t from, int32_t* which) {
    return findLastOfNoCase(texts, position(from), which);
}

IString::Position CString::findLastOfNoCase(const TextList<const char*>& texts, const Position& from, int32_t* which) {
    return findLastOfAny(decode(texts), from, true, which);
}

IString::Position CString::findLastOfNoCase(const TextList<const char*>& texts, int32_t from, int32_t* which) {
    return findLastOfNoCase(texts, position(from), which);
}

IString::Position CString::findLastOfNoCase(const TextList<String>& texts, const Position& from, int32_t* which) {
    return findLastOfAny(decode(texts), from, true, which);
}

IString::Position CString::findLastOfNoCase(const TextList<String>& texts, int32_t from, int32_t* which) {
    return findLastOfNoCase(texts, position(from), which);
}

IString::Position CString::findLastOfNoCase(const TextRef<char16_t>& set, const Position& from, int32_t* which) {
    return findLastAnyChar(decode(set), from, true, which);
}

IString::Position CString::findLastOfNoCase(const TextRef<char16_t>& set, int32_t from, int32_t* which) {
    return findLastOfNoCase(set, position(from), which);
}

IString::Position CString::findLastOfNoCase(const TextRef<char>& set, const Position& from, int32_t* which) {
    return findLastAnyChar(decode(set), from, true, which);
}

IString::Position CString::findLastOfNoCase(const TextRef<char>& set, int32_t from, int32_t* which) {
    return findLastOfNoCase(set, position(from), which);
}

IString::Position CString::findLastOfNoCase(const TextRef<char32_t>& set, const Position& from, int32_t* which) {
    return findLastAnyChar(decode(set), from, true, which);
}

IString::Position CString::findLastOfNoCase(const TextRef<char32_t>& set, int32_t from, int32_t* which) {
    return findLastOfNoCase(set, position(from), which);
}

int32_t CString::count(const char16_t* text) {
    const Text pattern = decode(text);
    return pattern.empty() ? 0 : countMatches(textFinder(pattern, false));
}

int32_t CString::count(const char* text) {
    const Text pattern = decode(text);
    return pattern.empty() ? 0 : countMatches(textFinder(pattern, false));
}

int32_t CString::count(const String& text) {
    const Text pattern = decode(text);
    return pattern.empty() ? 0 : countMatches(textFinder(pattern, false));
}

int32_t CString::count(char32_t character) {
    const Text set = decode(character);
    return countMatches(anyCharFinder(set, false));
}

int32_t CString::countNoCase(const char16_t* text) {
    const Text pattern = decode(text);
    return pattern.empty() ? 0 : countMatches(textFinder(pattern, true));
}

int32_t CString::countNoCase(const char* text) {
    const Text pattern = decode(text);
    return pattern.empty() ? 0 : countMatches(textFinder(pattern, true));
}

int32_t CString::countNoCase(const String& text) {
    const Text pattern = decode(text);
    return pattern.empty() ? 0 : countMatches(textFinder(pattern, true));
}

int32_t CString::countNoCase(char32_t character) {
    const Text set = decode(character);
    return countMatches(anyCharFinder(set, true));
}

int32_t CString::countOf(const TextList<const char16_t*>& texts) {
    const Texts patterns = decode(texts);
    return countMatches(anyTextFinder(patterns, false));
}

int32_t CString::countOf(const TextList<const char*>& texts) {
    const Texts patterns = decode(texts);
    return countMatches(anyTextFinder(patterns, false));
}

int32_t CString::countOf(const TextList<String>& texts) {
    const Texts patterns = decode(texts);
    return countMatches(anyTextFinder(patterns, false));
}

int32_t CString::countOf(const TextRef<char16_t>& set) {
    const Text characters = decode(set);
    return countMatches(anyCharFinder(characters, false));
}

int32_t CString::countOf(const TextRef<char>& set) {
    const Text characters = decode(set);
    return countMatches(anyCharFinder(characters, false));
}

int32_t CString::countOf(const TextRef<char32_t>& set) {
    const Text characters = decode(set);
    return countMatches(anyCharFinder(characters, false));
}

int32_t CString::countOfNoCase(const TextList<const char16_t*>& texts) {
    const Texts patterns = decode(texts);
    return countMatches(anyTextFinder(patterns, true));
}

int32_t CString::countOfNoCase(const TextList<const char*>& texts) {
    const Texts patterns = decode(texts);
    return countMatches(anyTextFinder(patterns, true));
}

int32_t CString::countOfNoCase(const TextList<String>& texts) {
    const Texts patterns = decode(texts);
    return countMatches(anyTextFinder(patterns, true));
}

int32_t CString::countOfNoCase(const TextRef<char16_t>& set) {
    const Text characters = decode(set);
    return countMatches(anyCharFinder(characters, true));
}

int32_t CString::countOfNoCase(const TextRef<char>& set) {
    const Text characters = decode(set);
    return countMatches(anyCharFinder(characters, true));
}

int32_t CString::countOfNoCase(const TextRef<char32_t>& set) {
    const Text characters = decode(set);
    return countMatches(anyCharFinder(characters, true));
}

} // namespace tessel
