#pragma once

#include "tessel/ICharEncoding.h"
#include "tessel/IComparable.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// A set of characters given as text: a pointer and a length in code units (-1: up to the
// first zero unit, measured on first use). `char` text is Latin-1, `char16_t` UTF-16,
// `char32_t` UTF-32.
template <class Unit> class TextRef {
public:
    TextRef(const Unit* text, int32_t length = -1) : m_text(text), m_length(text ? length : 0) {}

    const Unit* getText() const { return m_text; }
    int32_t getLength() const {
        if (m_length < 0) {
            m_length = 0;
            while (m_text[m_length] != 0)
                ++m_length;
        }
        return m_length;
    }

private:
    const Unit* m_text;
    mutable int32_t m_length;
};

// Several texts searched for together: an array and a count (-1: up to the first null
// entry, counted on first use).
template <class Item> class TextList {
public:
    TextList(const Item* items, int32_t count = -1) : m_items(items), m_count(items ? count : 0) {}

    const Item* getItems() const { return m_items; }
    int32_t getCount() const {
        if (m_count < 0) {
            m_count = 0;
            while (!isEnd(m_items[m_count]))
                ++m_count;
        }
        return m_count;
    }

private:
    template <class T> static bool isEnd(const T* item) { return item == nullptr; }
    template <class T> static bool isEnd(const T& item) { return item->isNull(); }

    const Item* m_items;
    mutable int32_t m_count;
};

// The interface of every text object. Strings are immutable: operations that yield
// text give a new string, a slice sharing this string's bytes, or this very object.
//
// Argument forms: a `const char*` text is zero-terminated and read as Latin-1 (one byte a
// character; only the collation reads it in the code page); a `const char16_t*` text is
// zero-terminated UTF-16; a `char32_t` is one code point; a String is read in its own
// encoding. Counts of -1 mean "to the end". The NoCase forms compare characters through
// the simple lower-case mapping. An index or position outside the string raises
// CInvalidArgError; a search that finds nothing answers NOT_FOUND and sets `which` to -1.
class IString : public virtual IComparable {
public:
    // A place in a string: character index and the byte offset of that character.
    struct Position {
        int32_t index;
        int32_t offset;
        bool operator==(const Position&) const = default;
    };
    static constexpr Position START{0, 0};
    // Stands for the end of the string where a position is taken.
    static constexpr Position END{-1, -1};
    static constexpr Position NOT_FOUND{-1, -1};

    // Character access.
    // Position of the index-th character; -1 gives END.
    virtual Position position(int32_t index) = 0;
    // The position `count` characters further (or back for a negative count).
    virtual Position advance(const Position& pos, int32_t count) = 0;
    virtual bool canReverse() = 0;
    // Character at pos, pos moved behind it; 0 at the end.
    virtual char32_t next(Position& pos) = 0;
    // Character before pos, pos moved back to it; 0 at the start.
    virtual char32_t previous(Position& pos) = 0;
    virtual char32_t charAt(int32_t index) = 0;
    virtual char32_t charAt(const Position& pos) = 0;
    // As charAt, 0 for an index outside the string.
    virtual char32_t safeCharAt(int32_t index) = 0;
    virtual char32_t safeCharAt(const Position& pos) = 0;

    // Comparison: -1, 0 or 1 for the characters from `start` (at most n of them) against
    // the whole text.
    virtual uint32_t hashCode() = 0;
    virtual int compare(const char16_t* text, const Position& start, int32_t n) = 0;
    virtual int compare(const char16_t* text, int32_t start = 0, int32_t n = -1) = 0;
    virtual int compare(const char* text, const Position& start, int32_t n) = 0;
    virtual int compare(const char* text, int32_t start = 0, int32_t n = -1) = 0;
    virtual int compare(const String& text, const Position& start, int32_t n) = 0;
    virtual int compare(const String& text, int32_t start = 0, int32_t n = -1) = 0;
    virtual int compareNoCase(const char16_t* text, const Position& start, int32_t n) = 0;
    virtual int compareNoCase(const char16_t* text, int32_t start = 0, int32_t n = -1) = 0;
    virtual int compareNoCase(const char* text, const Position& start, int32_t n) = 0;
    virtual int compareNoCase(const char* text, int32_t start = 0, int32_t n = -1) = 0;
    virtual int compareNoCase(const String& text, const Position& start, int32_t n) = 0;
    virtual int compareNoCase(const String& text, int32_t start = 0, int32_t n = -1) = 0;
    // Order of the user's collation locale: any negative or positive value, or 0.
    virtual int collate(const char16_t* text) = 0;
    virtual int collate(const char* text) = 0;
    virtual int collate(const String& text) = 0;
    virtual int collateNoCase(const char16_t* text) = 0;
    virtual int collateNoCase(const char* text) = 0;
    virtual int collateNoCase(const String& text) = 0;
    virtual bool equals(const char16_t* text, const Position& start, int32_t n) = 0;
    virtual bool equals(const char16_t* text, int32_t start = 0, int32_t n = -1) = 0;
    virtual bool equals(const char* text, const Position& start, int32_t n) = 0;
    virtual bool equals(const char* text, int32_t start = 0, int32_t n = -1) = 0;
    virtual bool equals(const String& text, const Position& start, int32_t n) = 0;
    virtual bool equals(const String& text, int32_t start = 0, int32_t n = -1) = 0;
    virtual bool equalsNoCase(const char16_t* text, const Position& start, int32_t n) = 0;
    virtual bool equalsNoCase(const char16_t* text, int32_t start = 0, int32_t n = -1) = 0;
    virtual bool equalsNoCase(const char* text, const Position& start, int32_t n) = 0;
    virtual bool equalsNoCase(const char* text, int32_t start = 0, int32_t n = -1) = 0;
    virtual bool equalsNoCase(const String& text, const Position& start, int32_t n) = 0;
    virtual bool equalsNoCase(const String& text, int32_t start = 0, int32_t n = -1) = 0;
    virtual bool startsWith(const char16_t* text, const Position& start) = 0;
    virtual bool startsWith(const char16_t* text, int32_t start = 0) = 0;
    virtual bool startsWith(const char* text, const Position& start) = 0;
    virtual bool startsWith(const char* text, int32_t start = 0) = 0;
    virtual bool startsWith(const String& text, const Position& start) = 0;
    virtual bool startsWith(const String& text, int32_t start = 0) = 0;
    virtual bool startsWithNoCase(const char16_t* text, const Position& start) = 0;
    virtual bool startsWithNoCase(const char16_t* text, int32_t start = 0) = 0;
    virtual bool startsWithNoCase(const char* text, const Position& start) = 0;
    virtual bool startsWithNoCase(const char* text, int32_t start = 0) = 0;
    virtual bool startsWithNoCase(const String& text, const Position& start) = 0;
    virtual bool startsWithNoCase(const String& text, int32_t start = 0) = 0;
    virtual bool endsWith(const char16_t* text) = 0;
    virtual bool endsWith(const char* text) = 0;
    virtual bool endsWith(const String& text) = 0;
    virtual bool endsWithNoCase(const char16_t* text) = 0;
    virtual bool endsWithNoCase(const char* text) = 0;
    virtual bool endsWithNoCase(const String& text) = 0;
    // Searching. `find` answers the first occurrence at or after start; `findLast` the last
    // one that starts at or before `from` (-1: from the end). `findFirstOf`/`findLastOf` take
    // several texts (the earliest, or latest, match; the entry listed first wins a tie) or a
    // set of characters; `which` receives the index of the entry or set character.
    virtual Position find(char32_t character, const Position& start) = 0;
    virtual Position find(char32_t character, int32_t start = 0) = 0;
    virtual Position find(const char16_t* text, const Position& start) = 0;
    virtual Position find(const char16_t* text, int32_t start = 0) = 0;
    virtual Position find(const char* text, const Position& start) = 0;
    virtual Position find(const char* text, int32_t start = 0) = 0;
    virtual Position find(const String& text, const Position& start) = 0;
    virtual Position find(const String& text, int32_t start = 0) = 0;
    virtual Position findNoCase(char32_t character, const Position& start) = 0;
    virtual Position findNoCase(char32_t character, int32_t start = 0) = 0;
    virtual Position findNoCase(const char16_t* text, const Position& start) = 0;
    virtual Position findNoCase(const char16_t* text, int32_t start = 0) = 0;
    virtual Position findNoCase(const char* text, const Position& start) = 0;
    virtual Position findNoCase(const char* text, int32_t start = 0) = 0;
    virtual Position findNoCase(const String& text, const Position& start) = 0;
    virtual Position findNoCase(const String& text, int32_t start = 0) = 0;
    virtual Position findFirstOf(const TextList<const char16_t*>& texts, const Position& start,
                                 int32_t* which = nullptr) = 0;
    virtual Position findFirstOf(const TextList<const char16_t*>& texts, int32_t start = 0,
                                 int32_t* which = nullptr) = 0;
    virtual Position findFirstOf(const TextList<const char*>& texts, const Position& start,
                                 int32_t* which = nullptr) = 0;
    virtual Position findFirstOf(const TextList<const char*>& texts, int32_t start = 0, int32_t* which = nullptr) = 0;
    virtual Position findFirstOf(const TextList<String>& texts, const Position& start, int32_t* which = nullptr) = 0;
    virtual Position findFirstOf(const TextList<String>& texts, int32_t start = 0, int32_t* which = nullptr) = 0;
    virtual Position findFirstOf(const TextRef<char16_t>& set, const Position& start, int32_t* which = nullptr) = 0;
    virtual Position findFirstOf(const TextRef<char16_t>& set, int32_t start = 0, int32_t* which = nullptr) = 0;
    virtual Position findFirstOf(const TextRef<char>& set, const Position& start, int32_t* which = nullptr) = 0;
    virtual Position findFirstOf(const TextRef<char>& set, int32_t start = 0, int32_t* which = nullptr) = 0;
    virtual Position findFirstOf(const TextRef<char32_t>& set, const Position& start, int32_t* which = nullptr) = 0;
    virtual Position findFirstOf(const TextRef<char32_t>& set, int32_t start = 0, int32_t* which = nullptr) = 0;
    virtual Position findFirstOfNoCase(const TextList<const char16_t*>& texts, const Position& start,
                                       int32_t* which = nullptr) = 0;
    virtual Position findFirstOfNoCase(const TextList<const char16_t*>& texts, int32_t start = 0,
                                       int32_t* which = nullptr) = 0;
    virtual Position findFirstOfNoCase(const TextList<const char*>& texts, const Position& start,
                                       int32_t* which = nullptr) = 0;
    virtual Position findFirstOfNoCase(const TextList<const char*>& texts, int32_t start = 0,
                                       int32_t* which = nullptr) = 0;
    virtual Position findFirstOfNoCase(const TextList<String>& texts, const Position& start,
                                       int32_t* which = nullptr) = 0;
    virtual Position findFirstOfNoCase(const TextList<String>& texts, int32_t start = 0, int32_t* which = nullptr) = 0;
    virtual Position findFirstOfNoCase(const TextRef<char16_t>& set, const Position& start,
                                       int32_t* which = nullptr) = 0;
    virtual Position findFirstOfNoCase(const TextRef<char16_t>& set, int32_t start = 0, int32_t* which = nullptr) = 0;
    virtual Position findFirstOfNoCase(const TextRef<char>& set, const Position& start, int32_t* which = nullptr) = 0;
    virtual Position findFirstOfNoCase(const TextRef<char>& set, int32_t start = 0, int32_t* which = nullptr) = 0;
    virtual Position findFirstOfNoCase(const TextRef<char32_t>& set, const Position& start,
                                       int32_t* which = nullptr) = 0;
    virtual Position findFirstOfNoCase(const TextRef<char32_t>& set, int32_t start = 0, int32_t* which = nullptr) = 0;
    virtual Position findLast(const char16_t* text, const Position& from) = 0;
    virtual Position findLast(const char16_t* text, int32_t from = -1) = 0;
    virtual Position findLast(const char* text, const Position& from) = 0;
    virtual Position findLast(const char* text, int32_t from = -1) = 0;
    virtual Position findLast(const String& text, const Position& from) = 0;
    virtual Position findLast(const String& text, int32_t from = -1) = 0;
    virtual Position findLast(char32_t character, const Position& from) = 0;
    virtual Position findLast(char32_t character, int32_t from = -1) = 0;
    virtual Position findLastNoCase(const char16_t* text, const Position& from) = 0;
    virtual Position findLastNoCase(const char16_t* text, int32_t from = -1) = 0;
    virtual Position findLastNoCase(const char* text, const Position& from) = 0;
    virtual Position findLastNoCase(const char* text, int32_t from = -1) = 0;
    virtual Position findLastNoCase(const String& text, const Position& from) = 0;
    virtual Position findLastNoCase(const String& text, int32_t from = -1) = 0;
    virtual Position findLastNoCase(char32_t character, const Position& from) = 0;
    virtual Position findLastNoCase(char32_t character, int32_t from = -1) = 0;
    virtual Position findLastOf(const TextList<const char16_t*>& texts, const Position& from,
                                int32_t* which = nullptr) = 0;
    virtual Position findLastOf(const TextList<const char16_t*>& texts, int32_t from = -1,
                                int32_t* which = nullptr) = 0;
    virtual Position findLastOf(const TextList<const char*>& texts, const Position& from, int32_t* which = nullptr) = 0;
    virtual Position findLastOf(const TextList<const char*>& texts, int32_t from = -1, int32_t* which = nullptr) = 0;
    virtual Position findLastOf(const TextList<String>& texts, const Position& from, int32_t* which = nullptr) = 0;
    virtual Position findLastOf(const TextList<String>& texts, int32_t from = -1, int32_t* which = nullptr) = 0;
    virtual Position findLastOf(const TextRef<char16_t>& set, const Position& from, int32_t* which = nullptr) = 0;
    virtual Position findLastOf(const TextRef<char16_t>& set, int32_t from = -1, int32_t* which = nullptr) = 0;
    virtual Position findLastOf(const TextRef<char>& set, const Position& from, int32_t* which = nullptr) = 0;
    virtual Position findLastOf(const TextRef<char>& set, int32_t from = -1, int32_t* which = nullptr) = 0;
    virtual Position findLastOf(const TextRef<char32_t>& set, const Position& from, int32_t* which = nullptr) = 0;
    virtual Position findLastOf(const TextRef<char32_t>& set, int32_t from = -1, int32_t* which = nullptr) = 0;
    virtual Position findLastOfNoCase(const TextList<const char16_t*>& texts, const Position& from,
                                      int32_t* which = nullptr) = 0;
    virtual Position findLastOfNoCase(const TextList<const char16_t*>& texts, int32_t from = -1,
                                      int32_t* which = nullptr) = 0;
    virtual Position findLastOfNoCase(const TextList<const char*>& texts, const Position& from,
                                      int32_t* which = nullptr) = 0;
    virtual Position findLastOfNoCase(const TextList<const char*>& texts, int32_t from = -1,
                                      int32_t* which = nullptr) = 0;
    virtual Position findLastOfNoCase(const TextList<String>& texts, const Position& from,
                                      int32_t* which = nullptr) = 0;
    virtual Position findLastOfNoCase(const TextList<String>& texts, int32_t from = -1, int32_t* which = nullptr) = 0;
    virtual Position findLastOfNoCase(const TextRef<char16_t>& set, const Position& from, int32_t* which = nullptr) = 0;
    virtual Position findLastOfNoCase(const TextRef<char16_t>& set, int32_t from = -1, int32_t* which = nullptr) = 0;
    virtual Position findLastOfNoCase(const TextRef<char>& set, const Position& from, int32_t* which = nullptr) = 0;
    virtual Position findLastOfNoCase(const TextRef<char>& set, int32_t from = -1, int32_t* which = nullptr) = 0;
    virtual Position findLastOfNoCase(const TextRef<char32_t>& set, const Position& from, int32_t* which = nullptr) = 0;
    virtual Position findLastOfNoCase(const TextRef<char32_t>& set, int32_t from = -1, int32_t* which = nullptr) = 0;

    // Joining: always a new, terminated string in this string's encoding, or in UTF-8
    // when this encoding cannot hold a character of the text.
    virtual P<IString> slice(const Position& from, const Position& to) = 0;
    virtual P<IString> slice(int32_t from, int32_t to) = 0;
    virtual P<IString> append(const char16_t* text) = 0;
    virtual P<IString> append(const char* text) = 0;
    virtual P<IString> append(const String& text) = 0;
    virtual P<IString> prepend(const char16_t* text) = 0;
    virtual P<IString> prepend(const char* text) = 0;
    virtual P<IString> prepend(const String& text) = 0;
    // The n characters from `at` replaced by the text.
    virtual P<IString> splice(const char16_t* text, const Position& at, int32_t n) = 0;
    virtual P<IString> splice(const char16_t* text, int32_t at, int32_t n) = 0;
    virtual P<IString> splice(const char* text, const Position& at, int32_t n) = 0;
    virtual P<IString> splice(const char* text, int32_t at, int32_t n) = 0;
    virtual P<IString> splice(const String& text, const Position& at, int32_t n) = 0;
    virtual P<IString> splice(const String& text, int32_t at, int32_t n) = 0;
    // Tokens: the text from pos up to the next separator (a slice), pos moved behind the
    // separator, or to END when none follows; called with pos at END, no string (null P).
    // An empty separator raises CInvalidArgError.
    virtual P<IString> nextToken(const char16_t* separator, Position& pos) = 0;
    virtual P<IString> nextToken(const char* separator, Position& pos) = 0;
    virtual P<IString> nextToken(const String& separator, Position& pos) = 0;
    virtual P<IString> nextToken(char32_t separator, Position& pos) = 0;
    virtual P<IString> nextTokenNoCase(const char16_t* separator, Position& pos) = 0;
    virtual P<IString> nextTokenNoCase(const char* separator, Position& pos) = 0;
    virtual P<IString> nextTokenNoCase(const String& separator, Position& pos) = 0;
    virtual P<IString> nextTokenNoCase(char32_t separator, Position& pos) = 0;
    virtual P<IString> nextTokenOf(const TextList<const char16_t*>& separators, Position& pos,
                                   int32_t* which = nullptr) = 0;
    virtual P<IString> nextTokenOf(const TextList<const char*>& separators, Position& pos,
                                   int32_t* which = nullptr) = 0;
    virtual P<IString> nextTokenOf(const TextList<String>& separators, Position& pos, int32_t* which = nullptr) = 0;
    virtual P<IString> nextTokenOf(const TextRef<char16_t>& separators, Position& pos, int32_t* which = nullptr) = 0;
    virtual P<IString> nextTokenOf(const TextRef<char>& separators, Position& pos, int32_t* which = nullptr) = 0;
    virtual P<IString> nextTokenOf(const TextRef<char32_t>& separators, Position& pos, int32_t* which = nullptr) = 0;
    virtual P<IString> nextTokenOfNoCase(const TextList<const char16_t*>& separators, Position& pos,
                                         int32_t* which = nullptr) = 0;
    virtual P<IString> nextTokenOfNoCase(const TextList<const char*>& separators, Position& pos,
                                         int32_t* which = nullptr) = 0;
    virtual P<IString> nextTokenOfNoCase(const TextList<String>& separators, Position& pos,
                                         int32_t* which = nullptr) = 0;
    virtual P<IString> nextTokenOfNoCase(const TextRef<char16_t>& separators, Position& pos,
                                         int32_t* which = nullptr) = 0;
    virtual P<IString> nextTokenOfNoCase(const TextRef<char>& separators, Position& pos, int32_t* which = nullptr) = 0;
    virtual P<IString> nextTokenOfNoCase(const TextRef<char32_t>& separators, Position& pos,
                                         int32_t* which = nullptr) = 0;

    // Counting non-overlapping occurrences; an empty text occurs 0 times.
    virtual int32_t count(const char16_t* text) = 0;
    virtual int32_t count(const char* text) = 0;
    virtual int32_t count(const String& text) = 0;
    virtual int32_t count(char32_t character) = 0;
    virtual int32_t countNoCase(const char16_t* text) = 0;
    virtual int32_t countNoCase(const char* text) = 0;
    virtual int32_t countNoCase(const String& text) = 0;
    virtual int32_t countNoCase(char32_t character) = 0;
    virtual int32_t countOf(const TextList<const char16_t*>& texts) = 0;
    virtual int32_t countOf(const TextList<const char*>& texts) = 0;
    virtual int32_t countOf(const TextList<String>& texts) = 0;
    virtual int32_t countOf(const TextRef<char16_t>& set) = 0;
    virtual int32_t countOf(const TextRef<char>& set) = 0;
    virtual int32_t countOf(const TextRef<char32_t>& set) = 0;
    virtual int32_t countOfNoCase(const TextList<const char16_t*>& texts) = 0;
    virtual int32_t countOfNoCase(const TextList<const char*>& texts) = 0;
    virtual int32_t countOfNoCase(const TextList<String>& texts) = 0;
    virtual int32_t countOfNoCase(const TextRef<char16_t>& set) = 0;
    virtual int32_t countOfNoCase(const TextRef<char>& set) = 0;
    virtual int32_t countOfNoCase(const TextRef<char32_t>& set) = 0;

    // Trimming a character, or any character of a set, from both ends, the start or the end:
    // a slice, or a new empty string when nothing remains.
    virtual P<IString> trim(char32_t character) = 0;
    virtual P<IString> trimNoCase(char32_t character) = 0;
    virtual P<IString> trimLeft(char32_t character) = 0;
    virtual P<IString> trimLeftNoCase(char32_t character) = 0;
    virtual P<IString> trimRight(char32_t character) = 0;
    virtual P<IString> trimRightNoCase(char32_t character) = 0;
    virtual P<IString> trim(const TextRef<char16_t>& set) = 0;
    virtual P<IString> trim(const TextRef<char>& set) = 0;
    virtual P<IString> trim(const TextRef<char32_t>& set) = 0;
    virtual P<IString> trimNoCase(const TextRef<char16_t>& set) = 0;
    virtual P<IString> trimNoCase(const TextRef<char>& set) = 0;
    virtual P<IString> trimNoCase(const TextRef<char32_t>& set) = 0;
    virtual P<IString> trimLeft(const TextRef<char16_t>& set) = 0;
    virtual P<IString> trimLeft(const TextRef<char>& set) = 0;
    virtual P<IString> trimLeft(const TextRef<char32_t>& set) = 0;
    virtual P<IString> trimLeftNoCase(const TextRef<char16_t>& set) = 0;
    virtual P<IString> trimLeftNoCase(const TextRef<char>& set) = 0;
    virtual P<IString> trimLeftNoCase(const TextRef<char32_t>& set) = 0;
    virtual P<IString> trimRight(const TextRef<char16_t>& set) = 0;
    virtual P<IString> trimRight(const TextRef<char>& set) = 0;
    virtual P<IString> trimRight(const TextRef<char32_t>& set) = 0;
    virtual P<IString> trimRightNoCase(const TextRef<char16_t>& set) = 0;
    virtual P<IString> trimRightNoCase(const TextRef<char>& set) = 0;
    virtual P<IString> trimRightNoCase(const TextRef<char32_t>& set) = 0;

    // Every occurrence of the pattern, left to right and never overlapping, replaced;
    // this string itself when the pattern does not occur.
    virtual P<IString> replace(const char16_t* pattern, const char16_t* replacement) = 0;
    virtual P<IString> replace(const char* pattern, const char* replacement) = 0;
    virtual P<IString> replace(const String& pattern, const String& replacement) = 0;
    virtual P<IString> replace(char32_t character, char32_t replacement) = 0;
    virtual P<IString> replaceNoCase(const char16_t* pattern, const char16_t* replacement) = 0;
    virtual P<IString> replaceNoCase(const char* pattern, const char* replacement) = 0;
    virtual P<IString> replaceNoCase(const String& pattern, const String& replacement) = 0;
    virtual P<IString> replaceNoCase(char32_t character, char32_t replacement) = 0;
    // Every occurrence of any text of a list (the earliest first, the entry listed first at
    // one position), or every character of a set, replaced.
    virtual P<IString> replaceEach(const TextList<const char16_t*>& texts, const char16_t* replacement) = 0;
    virtual P<IString> replaceEach(const TextList<const char*>& texts, const char* replacement) = 0;
    virtual P<IString> replaceEach(const TextList<String>& texts, const String& replacement) = 0;
    virtual P<IString> replaceEach(const TextRef<char16_t>& set, const String& replacement) = 0;
    virtual P<IString> replaceEach(const TextRef<char>& set, const String& replacement) = 0;
    virtual P<IString> replaceEach(const TextRef<char32_t>& set, const String& replacement) = 0;
    virtual P<IString> replaceEach(const TextRef<char16_t>& set, char32_t replacement) = 0;
    virtual P<IString> replaceEach(const TextRef<char>& set, char32_t replacement) = 0;
    virtual P<IString> replaceEach(const TextRef<char32_t>& set, char32_t replacement) = 0;
    virtual P<IString> replaceEachNoCase(const TextList<const char16_t*>& texts, const char16_t* replacement) = 0;
    virtual P<IString> replaceEachNoCase(const TextList<const char*>& texts, const char* replacement) = 0;
    virtual P<IString> replaceEachNoCase(const TextList<String>& texts, const String& replacement) = 0;
    virtual P<IString> replaceEachNoCase(const TextRef<char16_t>& set, const String& replacement) = 0;
    virtual P<IString> replaceEachNoCase(const TextRef<char>& set, const String& replacement) = 0;
    virtual P<IString> replaceEachNoCase(const TextRef<char32_t>& set, const String& replacement) = 0;
    virtual P<IString> replaceEachNoCase(const TextRef<char16_t>& set, char32_t replacement) = 0;
    virtual P<IString> replaceEachNoCase(const TextRef<char>& set, char32_t replacement) = 0;
    virtual P<IString> replaceEachNoCase(const TextRef<char32_t>& set, char32_t replacement) = 0;

    // Simple case mappings, one character for one; this string when nothing changes.
    virtual P<IString> toLowerCase() = 0;
    virtual P<IString> toUpperCase() = 0;

    // Data access.
    // True only for the shared null strings.
    virtual bool isNull() = 0;
    virtual int32_t getEncodingId() = 0;
    virtual bool hasEncodingId(int32_t id) = 0;
    virtual P<ICharEncoding> getEncoding() = 0;
    // Characters (code points).
    virtual int32_t getLength() = 0;
    virtual bool isEmpty() = 0;
    virtual bool isZeroTerminated() = 0;
    // This string when it is zero-terminated, else a terminated copy.
    virtual P<IString> toZeroTerminated() = 0;
    // The text's code units in its own encoding, getByteLength bytes, no terminator counted.
    virtual const uint8_t* getData() = 0;
    virtual int32_t getByteLength() = 0;
};

} // namespace tessel
