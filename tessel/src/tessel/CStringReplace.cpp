#include "tessel/CCharacterTables.h"
#include "tessel/CException.h"
#include "tessel/CString.h"
#include "tessel/CStringCharReader.h"

#include "stringArguments.h"

#include <cstring>
#include <memory>
#include <vector>

namespace tessel {

using stringArguments::decode;

P<IString> CString::replaceBody(const Finder& finder, const Text& replacement) {
    // First pass: find the matches, left to right and never overlapping.
    struct Match {
        Position start;
        Position end;
    };
    std::vector<Match> matches;
    int64_t matchedBytes = 0;
    int64_t matchedChars = 0;
    for (Position from = START;;) {
        Match match;
        match.start = finder(*this, from, &match.end, nullptr);
        if (match.start == NOT_FOUND || match.end.offset <= match.start.offset)
            break;
        matches.push_back(match);
        matchedBytes += match.end.offset - match.start.offset;
        matchedChars += match.end.index - match.start.index;
        from = match.end;
    }
    if (matches.empty())
        return P<IString>(this);

    // A replacement this encoding cannot hold moves the whole operation to a UTF-8 copy;
    // UTF-8 itself drops what it cannot hold (values above U+10FFFF).
    const bool isUTF8 = m_encoding->getID() == ICharEncoding::UTF8_ID;
    int64_t replacementBytes = 0;
    int64_t replacementChars = 0;
    for (char32_t codePoint : replacement) {
        const int32_t size = m_encoding->getEncodedSize(codePoint);
        if (size == 0 && !isUTF8)
            return makeUTF8Copy()->replaceBody(finder, replacement);
        if (size > 0) {
            replacementBytes += size;
            ++replacementChars;
        }
    }
    const int64_t count = static_cast<int64_t>(matches.size());
    const int64_t byteLength = m_byteLength + count * replacementBytes - matchedBytes;
    const int64_t length = m_length + count * replacementChars - matchedChars;
    if (length > INT32_MAX)
        throw CInvalidArgError(String("text too long"), String("CString::replace"), this);
    std::unique_ptr<uint8_t[]> buffer = allocateText(byteLength, "CString::replace");
    const int32_t limit = static_cast<int32_t>(byteLength);
    int32_t out = 0;
    int32_t in = 0;
    for (const Match& match : matches) {
        if (match.start.offset > in)
            std::memcpy(buffer.get() + out, m_data + in, static_cast<size_t>(match.start.offset - in));
        out += match.start.offset - in;
        for (char32_t codePoint : replacement)
            out = m_encoding->encode(codePoint, buffer.get(), limit, out);
        in = match.end.offset;
    }
    if (m_byteLength > in)
        std::memcpy(buffer.get() + out, m_data + in, static_cast<size_t>(m_byteLength - in));
    return adoptBuffer(buffer, byteLength, static_cast<int32_t>(length));
}

P<IString> CString::trimBody(const Text& set, bool left, bool right, bool noCase) {
    const CCharacterTables* tables = noCase ? &CCharacterTables::get() : nullptr;
    auto trimmed = [&](char32_t c) {
        for (char32_t s : set) {
            if (s == c || (tables && tables->toLower(s) == tables->toLower(c)))
                return true;
        }
        return false;
    };
    auto nothingLeft = [] { return P<IString>(make<CLatin1String>("", 0, STORAGE_STATIC)); };

    Position start = START;
    Position end = {m_length, m_byteLength};
    char32_t codePoint;
    Position where;
    if (left) {
        CStringCharReader text(this);
        bool found = false;
        while (!found && text.next(codePoint, &where)) {
            if (!trimmed(codePoint)) {
                start = where;
                found = true;
            }
        }
        if (!found)
            return nothingLeft();
    }
    if (right) {
        bool found = false;
        if (canReverse()) {
            CStringCharReader text(this, false);
            for (Position behind = text.getPosition(); !found && text.next(codePoint); behind = text.getPosition()) {
                if (!trimmed(codePoint)) {
                    end = behind;
                    found = true;
                }
            }
        } else {
            CStringCharReader text(this, start);
            while (text.next(codePoint)) {
                if (!trimmed(codePoint)) {
                    end = text.getPosition();
                    found = true;
                }
            }
        }
        if (!found)
            return nothingLeft();
    }
    return slice(start, end);
}

P<IString> CString::caseBody(bool upper) {
    if (m_length == 0)
        return P<IString>(this);
    const CCharacterTables& tables = CCharacterTables::get();
    const CCharacterTables::EMap map = upper ? CCharacterTables::MAP_UPPER : CCharacterTables::MAP_LOWER;
    CStringCharReader text(this);
    int64_t byteLength = 0;
    bool changed = false;
    char32_t codePoint;
    while (text.next(codePoint)) {
        const char32_t mapped = tables.map(map, codePoint);
        const int32_t size = m_encoding->getEncodedSize(mapped);
        // A mapped character this encoding cannot hold moves the text to UTF-8.
        if (size == 0 && m_encoding->getID() != ICharEncoding::UTF8_ID)
            return makeUTF8Copy()->caseBody(upper);
        changed = changed || mapped != codePoint;
        byteLength += size;
    }
    if (!changed)
        return P<IString>(this);
    std::unique_ptr<uint8_t[]> buffer = allocateText(byteLength, "CString::toLowerCase");
    int32_t out = 0;
    text.reset(START);
    while (text.next(codePoint))
        out = m_encoding->encode(tables.map(map, codePoint), buffer.get(), static_cast<int32_t>(byteLength), out);
    return adoptBuffer(buffer, byteLength, m_length);
}

P<IString> CString::toLowerCase() {
    return caseBody(false);
}

P<IString> CString::toUpperCase() {
    return caseBody(true);
}

P<IString> CString::replace(const char16_t* pattern, const char16_t* replacement) {
    const Text needle = decode(pattern);
    if (needle.empty())
        return P<IString>(this);
    return replaceBody(textFinder(needle, false), decode(replacement));
}

P<IString> CString::replace(const char* pattern, const char* replacement) {
    const Text needle = decode(pattern);
    if (needle.empty())
        return P<IString>(this);
    return replaceBody(textFinder(needle, false), decode(replacement));
}

P<IString> CString::replace(const String& pattern, const String& replacement) {
    const Text needle = decode(pattern);
    if (needle.empty())
        return P<IString>(this);
    return replaceBody(textFinder(needle, false), decode(replacement));
}

P<IString> CString::replace(char32_t character, char32_t replacement) {
    const Text set = decode(character);
    return replaceBody(anyCharFinder(set, false), decode(replacement));
}

P<IString> CString::replaceNoCase(const char16_t* pattern, const char16_t* replacement) {
    const Text needle = decode(pattern);
    if (needle.empty())
        return P<IString>(this);
    return replaceBody(textFinder(needle, true), decode(replacement));
}

P<IString> CString::replaceNoCase(const char* pattern, const char* replacement) {
    const Text needle = decode(pattern);
    if (needle.empty())
        return P<IString>(this);
    return replaceBody(textFinder(needle, true), decode(replacement));
}

P<IString> CString::replaceNoCase(const String& pattern, const String& replacement) {
    const Text needle = decode(pattern);
    if (needle.empty())
        return P<IString>(this);
    return replaceBody(textFinder(needle, true), decode(replacement));
}

P<IString> CString::replaceNoCase(char32_t character, char32_t replacement) {
    const Text set = decode(character);
    return replaceBody(anyCharFinder(set, true), decode(replacement));
}

P<IString> CString::replaceEach(const TextList<const char16_t*>& texts, const char16_t* replacement) {
    const Texts patterns = decode(texts);
    return replaceBody(anyTextFinder(patterns, false), decode(replacement));
}

P<IString> CString::replaceEach(const TextList<const char*>& texts, const char* replacement) {
    const Texts patterns = decode(texts);
    return replaceBody(anyTextFinder(patterns, false), decode(replacement));
}

P<IString> CString::replaceEach(const TextList<String>& texts, const String& replacement) {
    const Texts patterns = decode(texts);
    return replaceBody(anyTextFinder(patterns, false), decode(replacement));
}

P<IString> CString::replaceEach(const TextRef<char16_t>& set, const String& replacement) {
    const Text characters = decode(set);
    return replaceBody(anyCharFinder(characters, false), decode(replacement));
}

P<IString> CString::replaceEach(const TextRef<char>& set, const String& replacement) {
    const Text characters = decode(set);
    return replaceBody(anyCharFinder(characters, false), decode(replacement));
}

P<IString> CString::replaceEach(const TextRef<char32_t>& set, const String& replacement) {
    const Text characters = decode(set);
    return replaceBody(anyCharFinder(characters, false), decode(replacement));
}

P<IString> CString::replaceEach(const TextRef<char16_t>& set, char32_t replacement) {
    const Text characters = decode(set);
    return replaceBody(anyCharFinder(characters, false), decode(replacement));
}

P<IString> CString::replaceEach(const TextRef<char>& set, char32_t replacement) {
    const Text characters = decode(set);
    return replaceBody(anyCharFinder(characters, false), decode(replacement));
}

P<IString> CString::replaceEach(const TextRef<char32_t>& set, char32_t replacement) {
    const Text characters = decode(set);
    return replaceBody(anyCharFinder(characters, false), decode(replacement));
}

P<IString> CString::replaceEachNoCase(const TextList<const char16_t*>& texts, const char16_t* replacement) {
    const Texts patterns = decode(texts);
    return replaceBody(anyTextFinder(patterns, true), decode(replacement));
}

P<IString> CString::replaceEachNoCase(const TextList<const char*>& texts, const char* replacement) {
    const Texts patterns = decode(texts);
    return replaceBody(anyTextFinder(patterns, true), decode(replacement));
}

P<IString> CString::replaceEachNoCase(const TextList<String>& texts, const String& replacement) {
    const Texts patterns = decode(texts);
    return replaceBody(anyTextFinder(patterns, true), decode(replacement));
}

P<IString> CString::replaceEachNoCase(const TextRef<char16_t>& set, const String& replacement) {
    const Text characters = decode(set);
    return replaceBody(anyCharFinder(characters, true), decode(replacement));
}

P<IString> CString::replaceEachNoCase(const TextRef<char>& set, const String& replacement) {
    const Text characters = decode(set);
    return replaceBody(anyCharFinder(characters, true), decode(replacement));
}

P<IString> CString::replaceEachNoCase(const TextRef<char32_t>& set, const String& replacement) {
    const Text characters = decode(set);
    return replaceBody(anyCharFinder(characters, true), decode(replacement));
}

P<IString> CString::replaceEachNoCase(const TextRef<char16_t>& set, char32_t replacement) {
    const Text characters = decode(set);
    return replaceBody(anyCharFinder(characters, true), decode(replacement));
}

P<IString> CString::replaceEachNoCase(const TextRef<char>& set, char32_t replacement) {
    const Text characters = decode(set);
    return replaceBody(anyCharFinder(characters, true), decode(replacement));
}

P<IString> CString::replaceEachNoCase(const TextRef<char32_t>& set, char32_t replacement) {
    const Text characters = decode(set);
    return replaceBody(anyCharFinder(characters, true), decode(replacement));
}

P<IString> CString::trim(char32_t character) {
    return trimBody(decode(character), true, true, false);
}

P<IString> CString::trim(const TextRef<char16_t>& set) {
    return trimBody(decode(set), true, true, false);
}

P<IString> CString::trim(const TextRef<char>& set) {
    return trimBody(decode(set), true, true, false);
}

P<IString> CString::trim(const TextRef<char32_t>& set) {
    return trimBody(decode(set), true, true, false);
}

P<IString> CString::trimNoCase(char32_t character) {
    return trimBody(decode(character), true, true, true);
}

P<IString> CString::trimNoCase(const TextRef<char16_t>& set) {
    return trimBody(decode(set), true, true, true);
}

P<IString> CString::trimNoCase(const TextRef<char>& set) {
    return trimBody(decode(set), true, true, true);
}

P<IString> CString::trimNoCase(const TextRef<char32_t>& set) {
    return trimBody(decode(set), true, true, true);
}

P<IString> CString::trimLeft(char32_t character) {
    return trimBody(decode(character), true, false, false);
}

P<IString> CString::trimLeft(const TextRef<char16_t>& set) {
    return trimBody(decode(set), true, false, false);
}

P<IString> CString::trimLeft(const TextRef<char>& set) {
    return trimBody(decode(set), true, false, false);
}

P<IString> CString::trimLeft(const TextRef<char32_t>& set) {
    return trimBody(decode(set), true, false, false);
}

P<IString> CString::trimLeftNoCase(char32_t character) {
    return trimBody(decode(character), true, false, true);
}

P<IString> CString::trimLeftNoCase(const TextRef<char16_t>& set) {
    return trimBody(decode(set), true, false, true);
}

P<IString> CString::trimLeftNoCase(const TextRef<char>& set) {
    return trimBody(decode(set), true, false, true);
}

P<IString> CString::trimLeftNoCase(const TextRef<char32_t>& set) {
    return trimBody(decode(set), true, false, true);
}

P<IString> CString::trimRight(char32_t character) {
    return trimBody(decode(character), false, true, false);
}

P<IString> CString::trimRight(const TextRef<char16_t>& set) {
    return trimBody(decode(set), false, true, false);
}

P<IString> CString::trimRight(const TextRef<char>& set) {
    return trimBody(decode(set), false, true, false);
}

P<IString> CString::trimRight(const TextRef<char32_t>& set) {
    return trimBody(decode(set), false, true, false);
}

P<IString> CString::trimRightNoCase(char32_t character) {
    return trimBody(decode(character), false, true, true);
}

P<IString> CString::trimRightNoCase(const TextRef<char16_t>& set) {
    return trimBody(decode(set), false, true, true);
}

P<IString> CString::trimRightNoCase(const TextRef<char>& set) {
    return trimBody(decode(set), false, true, true);
}

P<IString> CString::trimRightNoCase(const TextRef<char32_t>& set) {
    return trimBody(decode(set), false, true, true);
}

} // namespace tessel
