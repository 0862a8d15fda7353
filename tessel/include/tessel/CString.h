#pragma once

#include "tessel/CObject.h"
#include "tessel/ICharEncoding.h"
#include "tessel/IString.h"
#include "tessel/P.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tessel {

class CStringCharReader;

// The one implementation of the string interface, for every encoding. The text's bytes
// never change while the object lives, so any number of holders and threads may share it.
class CString : public CObject, public virtual IString {
public:
    // How a constructor takes the caller's buffer. Any other value behaves as STORAGE_COPY.
    enum StorageKind : int {
        // A terminated copy is made and owned.
        STORAGE_COPY = 0,
        // The buffer, allocated with new uint8_t[], is taken over and deleted with the string.
        STORAGE_ADOPT = 1,
        // The buffer is referred to; it must outlive the string.
        STORAGE_STATIC = 2,
    };

    // A byteLength of -1 means the text is zero-terminated and is measured; a length of -1
    // asks the encoding to count the characters. `terminated` says whether an encoded zero
    // follows the text (STORAGE_COPY always terminates).
    CString(const void* data, int32_t byteLength, int32_t length, bool terminated, ICharEncoding* encoding,
            StorageKind storage);
    // Re-encodes the source's characters in the target encoding; owned and terminated.
    CString(IString* source, ICharEncoding* target);
    // Deep copy: same encoding and length, own terminated buffer.
    CString(const CString& other);
    CString& operator=(const CString&) = delete;
    ~CString() override;

    // IComparable
    int compareTo(IComparable* other) override;

    Position position(int32_t index) override;
    Position advance(const Position& pos, int32_t count) override;
    bool canReverse() override;
    char32_t next(Position& pos) override;
    char32_t previous(Position& pos) override;
    char32_t charAt(int32_t index) override;
    char32_t charAt(const Position& pos) override;
    char32_t safeCharAt(int32_t index) override;
    char32_t safeCharAt(const Position& pos) override;
    uint32_t hashCode() override;
    int compare(const char16_t* text, const Position& start, int32_t n) override;
    int compare(const char16_t* text, int32_t start = 0, int32_t n = -1) override;
    int compare(const char* text, const Position& start, int32_t n) override;
    int compare(const char* text, int32_t start = 0, int32_t n = -1) override;
    int compare(const String& text, const Position& start, int32_t n) override;
    int compare(const String& text, int32_t start = 0, int32_t n = -1) override;
    int compareNoCase(const char16_t* text, const Position& start, int32_t n) override;
    int compareNoCase(const char16_t* text, int32_t start = 0, int32_t n = -1) override;
    int compareNoCase(const char* text, const Position& start, int32_t n) override;
    int compareNoCase(const char* text, int32_t start = 0, int32_t n = -1) override;
    int compareNoCase(const String& text, const Position& start, int32_t n) override;
    int compareNoCase(const String& text, int32_t start = 0, int32_t n = -1) override;
    int collate(const char16_t* text) override;
    int collate(const char* text) override;
    int collate(const String& text) override;
    int collateNoCase(const char16_t* text) override;
    int collateNoCase(const char* text) override;
    int collateNoCase(const String& text) override;
    bool equals(const char16_t* text, const Position& start, int32_t n) override;
    bool equals(const char16_t* text, int32_t start = 0, int32_t n = -1) override;
    bool equals(const char* text, const Position& start, int32_t n) override;
    bool equals(const char* text, int32_t start = 0, int32_t n = -1) override;
    bool equals(const String& text, const Position& start, int32_t n) override;
    bool equals(const String& text, int32_t start = 0, int32_t n = -1) override;
    bool equalsNoCase(const char16_t* text, const Position& start, int32_t n) override;
    bool equalsNoCase(const char16_t* text, int32_t start = 0, int32_t n = -1) override;
    bool equalsNoCase(const char* text, const Position& start, int32_t n) override;
    bool equalsNoCase(const char* text, int32_t start = 0, int32_t n = -1) override;
    bool equalsNoCase(const String& text, const Position& start, int32_t n) override;
    bool equalsNoCase(const String& text, int32_t start = 0, int32_t n = -1) override;
    bool startsWith(const char16_t* text, const Position& start) override;
    bool startsWith(const char16_t* text, int32_t start = 0) override;
    bool startsWith(const char* text, const Position& start) override;
    bool startsWith(const char* text, int32_t start = 0) override;
    bool startsWith(const String& text, const Position& start) override;
    bool startsWith(const String& text, int32_t start = 0) override;
    bool startsWithNoCase(const char16_t* text, const Position& start) override;
    bool startsWithNoCase(const char16_t* text, int32_t start = 0) override;
    bool startsWithNoCase(const char* text, const Position& start) override;
    bool startsWithNoCase(const char* text, int32_t start = 0) override;
    bool startsWithNoCase(const String& text, const Position& start) override;
    bool startsWithNoCase(const String& text, int32_t start = 0) override;
    bool endsWith(const char16_t* text) override;
    bool endsWith(const char* text) override;
    bool endsWith(const String& text) override;
    bool endsWithNoCase(const char16_t* text) override;
    bool endsWithNoCase(const char* text) override;
    bool endsWithNoCase(const String& text) override;
    Position find(char32_t character, const Position& start) override;
    Position find(char32_t character, int32_t start = 0) override;
    Position find(const char16_t* text, const Position& start) override;
    Position find(const char16_t* text, int32_t start = 0) override;
    Position find(const char* text, const Position& start) override;
    Position find(const char* text, int32_t start = 0) override;
    Position find(const String& text, const Position& start) override;
    Position find(const String& text, int32_t start = 0) override;
    Position findNoCase(char32_t character, const Position& start) override;
    Position findNoCase(char32_t character, int32_t start = 0) override;
    Position findNoCase(const char16_t* text, const Position& start) override;
    Position findNoCase(const char16_t* text, int32_t start = 0) override;
    Position findNoCase(const char* text, const Position& start) override;
    Position findNoCase(const char* text, int32_t start = 0) override;
    Position findNoCase(const String& text, const Position& start) override;
    Position findNoCase(const String& text, int32_t start = 0) override;
    Position findFirstOf(const TextList<const char16_t*>& texts, const Position& start,
                         int32_t* which = nullptr) override;
    Position findFirstOf(const TextList<const char16_t*>& texts, int32_t start = 0, int32_t* which = nullptr) override;
    Position findFirstOf(const TextList<const char*>& texts, const Position& start, int32_t* which = nullptr) override;
    Position findFirstOf(const TextList<const char*>& texts, int32_t start = 0, int32_t* which = nullptr) override;
    Position findFirstOf(const TextList<String>& texts, const Position& start, int32_t* which = nullptr) override;
    Position findFirstOf(const TextList<String>& texts, int32_t start = 0, int32_t* which = nullptr) override;
    Position findFirstOf(const TextRef<char16_t>& set, const Position& start, int32_t* which = nullptr) override;
    Position findFirstOf(const TextRef<char16_t>& set, int32_t start = 0, int32_t* which = nullptr) override;
    Position findFirstOf(const TextRef<char>& set, const Position& start, int32_t* which = nullptr) override;
    Position findFirstOf(const TextRef<char>& set, int32_t start = 0, int32_t* which = nullptr) override;
    Position findFirstOf(const TextRef<char32_t>& set, const Position& start, int32_t* which = nullptr) override;
    Position findFirstOf(const TextRef<char32_t>& set, int32_t start = 0, int32_t* which = nullptr) override;
    Position findFirstOfNoCase(const TextList<const char16_t*>& texts, const Position& start,
                               int32_t* which = nullptr) override;
    Position findFirstOfNoCase(const TextList<const char16_t*>& texts, int32_t start = 0,
                               int32_t* which = nullptr) override;
    Position findFirstOfNoCase(const TextList<const char*>& texts, const Position& start,
                               int32_t* which = nullptr) override;
    Position findFirstOfNoCase(const TextList<const char*>& texts, int32_t start = 0,
                               int32_t* which = nullptr) override;
    Position findFirstOfNoCase(const TextList<String>& texts, const Position& start, int32_t* which = nullptr) override;
    Position findFirstOfNoCase(const TextList<String>& texts, int32_t start = 0, int32_t* which = nullptr) override;
    Position findFirstOfNoCase(const TextRef<char16_t>& set, const Position& start, int32_t* which = nullptr) override;
    Position findFirstOfNoCase(const TextRef<char16_t>& set, int32_t start = 0, int32_t* which = nullptr) override;
    Position findFirstOfNoCase(const TextRef<char>& set, const Position& start, int32_t* which = nullptr) override;
    Position findFirstOfNoCase(const TextRef<char>& set, int32_t start = 0, int32_t* which = nullptr) override;
    Position findFirstOfNoCase(const TextRef<char32_t>& set, const Position& start, int32_t* which = nullptr) override;
    Position findFirstOfNoCase(const TextRef<char32_t>& set, int32_t start = 0, int32_t* which = nullptr) override;
    Position findLast(const char16_t* text, const Position& from) override;
    Position findLast(const char16_t* text, int32_t from = -1) override;
    Position findLast(const char* text, const Position& from) override;
    Position findLast(const char* text, int32_t from = -1) override;
    Position findLast(const String& text, const Position& from) override;
    Position findLast(const String& text, int32_t from = -1) override;
    Position findLast(char32_t character, const Position& from) override;
    Position findLast(char32_t character, int32_t from = -1) override;
    Position findLastNoCase(const char16_t* text, const Position& from) override;
    Position findLastNoCase(const char16_t* text, int32_t from = -1) override;
    Position findLastNoCase(const char* text, const Position& from) override;
    Position findLastNoCase(const char* text, int32_t from = -1) override;
    Position findLastNoCase(const String& text, const Position& from) override;
    Position findLastNoCase(const String& text, int32_t from = -1) override;
    Position findLastNoCase(char32_t character, const Position& from) override;
    Position findLastNoCase(char32_t character, int32_t from = -1) override;
    Position findLastOf(const TextList<const char16_t*>& texts, const Position& from,
                        int32_t* which = nullptr) override;
    Position findLastOf(const TextList<const char16_t*>& texts, int32_t from = -1, int32_t* which = nullptr) override;
    Position findLastOf(const TextList<const char*>& texts, const Position& from, int32_t* which = nullptr) override;
    Position findLastOf(const TextList<const char*>& texts, int32_t from = -1, int32_t* which = nullptr) override;
    Position findLastOf(const TextList<String>& texts, const Position& from, int32_t* which = nullptr) override;
    Position findLastOf(const TextList<String>& texts, int32_t from = -1, int32_t* which = nullptr) override;
    Position findLastOf(const TextRef<char16_t>& set, const Position& from, int32_t* which = nullptr) override;
    Position findLastOf(const TextRef<char16_t>& set, int32_t from = -1, int32_t* which = nullptr) override;
    Position findLastOf(const TextRef<char>& set, const Position& from, int32_t* which = nullptr) override;
    Position findLastOf(const TextRef<char>& set, int32_t from = -1, int32_t* which = nullptr) override;
    Position findLastOf(const TextRef<char32_t>& set, const Position& from, int32_t* which = nullptr) override;
    Position findLastOf(const TextRef<char32_t>& set, int32_t from = -1, int32_t* which = nullptr) override;
    Position findLastOfNoCase(const TextList<const char16_t*>& texts, const Position& from,
                              int32_t* which = nullptr) override;
    Position findLastOfNoCase(const TextList<const char16_t*>& texts, int32_t from = -1,
                              int32_t* which = nullptr) override;
    Position findLastOfNoCase(const TextList<const char*>& texts, const Position& from,
                              int32_t* which = nullptr) override;
    Position findLastOfNoCase(const TextList<const char*>& texts, int32_t from = -1, int32_t* which = nullptr) override;
    Position findLastOfNoCase(const TextList<String>& texts, const Position& from, int32_t* which = nullptr) override;
    Position findLastOfNoCase(const TextList<String>& texts, int32_t from = -1, int32_t* which = nullptr) override;
    Position findLastOfNoCase(const TextRef<char16_t>& set, const Position& from, int32_t* which = nullptr) override;
    Position findLastOfNoCase(const TextRef<char16_t>& set, int32_t from = -1, int32_t* which = nullptr) override;
    Position findLastOfNoCase(const TextRef<char>& set, const Position& from, int32_t* which = nullptr) override;
    Position findLastOfNoCase(const TextRef<char>& set, int32_t from = -1, int32_t* which = nullptr) override;
    Position findLastOfNoCase(const TextRef<char32_t>& set, const Position& from, int32_t* which = nullptr) override;
    Position findLastOfNoCase(const TextRef<char32_t>& set, int32_t from = -1, int32_t* which = nullptr) override;
    P<IString> slice(const Position& from, const Position& to) override;
    P<IString> slice(int32_t from, int32_t to) override;
    P<IString> append(const char16_t* text) override;
    P<IString> append(const char* text) override;
    P<IString> append(const String& text) override;
    P<IString> prepend(const char16_t* text) override;
    P<IString> prepend(const char* text) override;
    P<IString> prepend(const String& text) override;
    P<IString> splice(const char16_t* text, const Position& at, int32_t n) override;
    P<IString> splice(const char16_t* text, int32_t at, int32_t n) override;
    P<IString> splice(const char* text, const Position& at, int32_t n) override;
    P<IString> splice(const char* text, int32_t at, int32_t n) override;
    P<IString> splice(const String& text, const Position& at, int32_t n) override;
    P<IString> splice(const String& text, int32_t at, int32_t n) override;
    P<IString> nextToken(const char16_t* separator, Position& pos) override;
    P<IString> nextToken(const char* separator, Position& pos) override;
    P<IString> nextToken(const String& separator, Position& pos) override;
    P<IString> nextToken(char32_t separator, Position& pos) override;
    P<IString> nextTokenNoCase(const char16_t* separator, Position& pos) override;
    P<IString> nextTokenNoCase(const char* separator, Position& pos) override;
    P<IString> nextTokenNoCase(const String& separator, Position& pos) override;
    P<IString> nextTokenNoCase(char32_t separator, Position& pos) override;
    P<IString> nextTokenOf(const TextList<const char16_t*>& separators, Position& pos,
                           int32_t* which = nullptr) override;
    P<IString> nextTokenOf(const TextList<const char*>& separators, Position& pos, int32_t* which = nullptr) override;
    P<IString> nextTokenOf(const TextList<String>& separators, Position& pos, int32_t* which = nullptr) override;
    P<IString> nextTokenOf(const TextRef<char16_t>& separators, Position& pos, int32_t* which = nullptr) override;
    P<IString> nextTokenOf(const TextRef<char>& separators, Position& pos, int32_t* which = nullptr) override;
    P<IString> nextTokenOf(const TextRef<char32_t>& separators, Position& pos, int32_t* which = nullptr) override;
    P<IString> nextTokenOfNoCase(const TextList<const char16_t*>& separators, Position& pos,
                                 int32_t* which = nullptr) override;
    P<IString> nextTokenOfNoCase(const TextList<const char*>& separators, Position& pos,
                                 int32_t* which = nullptr) override;
    P<IString> nextTokenOfNoCase(const TextList<String>& separators, Position& pos, int32_t* which = nullptr) override;
    P<IString> nextTokenOfNoCase(const TextRef<char16_t>& separators, Position& pos, int32_t* which = nullptr) override;
    P<IString> nextTokenOfNoCase(const TextRef<char>& separators, Position& pos, int32_t* which = nullptr) override;
    P<IString> nextTokenOfNoCase(const TextRef<char32_t>& separators, Position& pos, int32_t* which = nullptr) override;
    int32_t count(const char16_t* text) override;
    int32_t count(const char* text) override;
    int32_t count(const String& text) override;
    int32_t count(char32_t character) override;
    int32_t countNoCase(const char16_t* text) override;
    int32_t countNoCase(const char* text) override;
    int32_t countNoCase(const String& text) override;
    int32_t countNoCase(char32_t character) override;
    int32_t countOf(const TextList<const char16_t*>& texts) override;
    int32_t countOf(const TextList<const char*>& texts) override;
    int32_t countOf(const TextList<String>& texts) override;
    int32_t countOf(const TextRef<char16_t>& set) override;
    int32_t countOf(const TextRef<char>& set) override;
    int32_t countOf(const TextRef<char32_t>& set) override;
    int32_t countOfNoCase(const TextList<const char16_t*>& texts) override;
    int32_t countOfNoCase(const TextList<const char*>& texts) override;
    int32_t countOfNoCase(const TextList<String>& texts) override;
    int32_t countOfNoCase(const TextRef<char16_t>& set) override;
    int32_t countOfNoCase(const TextRef<char>& set) override;
    int32_t countOfNoCase(const TextRef<char32_t>& set) override;
    P<IString> trim(char32_t character) override;
    P<IString> trimNoCase(char32_t character) override;
    P<IString> trimLeft(char32_t character) override;
    P<IString> trimLeftNoCase(char32_t character) override;
    P<IString> trimRight(char32_t character) override;
    P<IString> trimRightNoCase(char32_t character) override;
    P<IString> trim(const TextRef<char16_t>& set) override;
    P<IString> trim(const TextRef<char>& set) override;
    P<IString> trim(const TextRef<char32_t>& set) override;
    P<IString> trimNoCase(const TextRef<char16_t>& set) override;
    P<IString> trimNoCase(const TextRef<char>& set) override;
    P<IString> trimNoCase(const TextRef<char32_t>& set) override;
    P<IString> trimLeft(const TextRef<char16_t>& set) override;
    P<IString> trimLeft(const TextRef<char>& set) override;
    P<IString> trimLeft(const TextRef<char32_t>& set) override;
    P<IString> trimLeftNoCase(const TextRef<char16_t>& set) override;
    P<IString> trimLeftNoCase(const TextRef<char>& set) override;
    P<IString> trimLeftNoCase(const TextRef<char32_t>& set) override;
    P<IString> trimRight(const TextRef<char16_t>& set) override;
    P<IString> trimRight(const TextRef<char>& set) override;
    P<IString> trimRight(const TextRef<char32_t>& set) override;
    P<IString> trimRightNoCase(const TextRef<char16_t>& set) override;
    P<IString> trimRightNoCase(const TextRef<char>& set) override;
    P<IString> trimRightNoCase(const TextRef<char32_t>& set) override;
    P<IString> replace(const char16_t* pattern, const char16_t* replacement) override;
    P<IString> replace(const char* pattern, const char* replacement) override;
    P<IString> replace(const String& pattern, const String& replacement) override;
    P<IString> replace(char32_t character, char32_t replacement) override;
    P<IString> replaceNoCase(const char16_t* pattern, const char16_t* replacement) override;
    P<IString> replaceNoCase(const char* pattern, const char* replacement) override;
    P<IString> replaceNoCase(const String& pattern, const String& replacement) override;
    P<IString> replaceNoCase(char32_t character, char32_t replacement) override;
    P<IString> replaceEach(const TextList<const char16_t*>& texts, const char16_t* replacement) override;
    P<IString> replaceEach(const TextList<const char*>& texts, const char* replacement) override;
    P<IString> replaceEach(const TextList<String>& texts, const String& replacement) override;
    P<IString> replaceEach(const TextRef<char16_t>& set, const String& replacement) override;
    P<IString> replaceEach(const TextRef<char>& set, const String& replacement) override;
    P<IString> replaceEach(const TextRef<char32_t>& set, const String& replacement) override;
    P<IString> replaceEach(const TextRef<char16_t>& set, char32_t replacement) override;
    P<IString> replaceEach(const TextRef<char>& set, char32_t replacement) override;
    P<IString> replaceEach(const TextRef<char32_t>& set, char32_t replacement) override;
    P<IString> replaceEachNoCase(const TextList<const char16_t*>& texts, const char16_t* replacement) override;
    P<IString> replaceEachNoCase(const TextList<const char*>& texts, const char* replacement) override;
    P<IString> replaceEachNoCase(const TextList<String>& texts, const String& replacement) override;
    P<IString> replaceEachNoCase(const TextRef<char16_t>& set, const String& replacement) override;
    P<IString> replaceEachNoCase(const TextRef<char>& set, const String& replacement) override;
    P<IString> replaceEachNoCase(const TextRef<char32_t>& set, const String& replacement) override;
    P<IString> replaceEachNoCase(const TextRef<char16_t>& set, char32_t replacement) override;
    P<IString> replaceEachNoCase(const TextRef<char>& set, char32_t replacement) override;
    P<IString> replaceEachNoCase(const TextRef<char32_t>& set, char32_t replacement) override;
    P<IString> toLowerCase() override;
    P<IString> toUpperCase() override;
    bool isNull() override;
    int32_t getEncodingId() override;
    bool hasEncodingId(int32_t id) override;
    P<ICharEncoding> getEncoding() override;
    int32_t getLength() override;
    bool isEmpty() override;
    bool isZeroTerminated() override;
    P<IString> toZeroTerminated() override;
    const uint8_t* getData() override;
    int32_t getByteLength() override;

protected:
    using Text = std::u32string;
    using Texts = std::vector<std::u32string>;
    // Finds the next match at or after `from`: its start, the position behind it and the
    // index of what matched. NOT_FOUND when there is none.
    using Finder = std::function<Position(CString& text, const Position& from, Position* matchEnd, int32_t* which)>;

    // Checks a position handed in by a caller and turns END into {length, byteLength}.
    Position resolve(const Position& pos, const char* method);

    // The shared bodies of the operation families, over decoded arguments.
    int compareBody(CStringCharReader& text, const Position& start, int32_t n, bool noCase, bool prefix);
    bool equalsBody(CStringCharReader& text, int32_t textLength, const Position& start, int32_t n, bool noCase);
    bool endsWithBody(CStringCharReader& text, int32_t textLength, bool noCase);
    int collateBody(IString* text, bool noCase);
    Position findText(const Text& pattern, const Position& from, bool noCase, Position* matchEnd);
    Position findAnyChar(const Text& set, const Position& from, bool noCase, int32_t* which, Position* matchEnd);
    Position findFirstOfAny(const Texts& patterns, const Position& from, bool noCase, int32_t* which,
                            Position* matchEnd);
    Position findLastText(const Text& pattern, const Position& from, bool noCase);
    Position findLastAnyChar(const Text& set, const Position& from, bool noCase, int32_t* which);
    Position findLastOfAny(const Texts& patterns, const Position& from, bool noCase, int32_t* which);
    int32_t countMatches(const Finder& finder);
    // Finders over decoded arguments; the arguments must outlive them.
    static Finder textFinder(const Text& pattern, bool noCase);
    static Finder anyCharFinder(const Text& set, bool noCase);
    static Finder anyTextFinder(const Texts& patterns, bool noCase);
    P<IString> spliceBody(CStringCharReader& text, const Position& at, int32_t n);
    P<IString> tokenBody(const Finder& finder, Position& pos, int32_t* which);
    P<IString> trimBody(const Text& set, bool left, bool right, bool noCase);
    P<IString> replaceBody(const Finder& finder, const Text& replacement);
    P<IString> caseBody(bool upper);

    // The same characters in a new UTF-8 string, for texts this encoding cannot hold.
    P<CString> makeUTF8Copy();
    // A terminated buffer of byteLength bytes plus the terminator, already written.
    std::unique_ptr<uint8_t[]> allocateText(int64_t byteLength, const char* method);
    // A new string in this encoding over the buffer, which it takes over.
    P<IString> adoptBuffer(std::unique_ptr<uint8_t[]>& buffer, int64_t byteLength, int32_t length);

    const uint8_t* m_data = nullptr;
    int32_t m_byteLength = 0;
    bool m_terminated = false;
    bool m_owned = false;
    P<ICharEncoding> m_encoding;
    int32_t m_length = 0;
};

// A new UTF-8 string object with the same characters.
P<IString> toUTF8Copy(IString* string);

// Per-encoding string classes: they differ only in the encoding their constructors pick.
class CCPString : public CString {
public:
    CCPString(const void* data, int32_t byteLength, int32_t length, StorageKind storage);
    explicit CCPString(IString* source);
};

class CUTF8String : public CString {
public:
    CUTF8String(const void* data, int32_t byteLength, int32_t length, StorageKind storage);
    explicit CUTF8String(IString* source);
};

class CUTF16String : public CString {
public:
    CUTF16String(const void* data, int32_t byteLength, int32_t length, StorageKind storage);
    explicit CUTF16String(IString* source);
};

// Wide text of the platform: UTF-16.
class CWCharString : public CString {
public:
    CWCharString(const char16_t* data, int32_t byteLength, int32_t length, StorageKind storage);
    explicit CWCharString(IString* source);
};

// `length` counts code points (four bytes each); -1 means zero-terminated.
class CUTF32String : public CString {
public:
    CUTF32String(const void* data, int32_t length, StorageKind storage);
    explicit CUTF32String(IString* source);
};

// `length` counts bytes, which are the characters; -1 means zero-terminated.
class CLatin1String : public CString {
public:
    CLatin1String(const void* data, int32_t length, StorageKind storage);
    explicit CLatin1String(IString* source);
};

// A shared null string of one encoding: empty, and the only kind whose isNull is true.
template <class Unit, class Base> class TNullString : public Base {
public:
    TNullString() requires std::is_constructible_v<Base, const Unit*, int32_t, int32_t, CString::StorageKind>
        : Base(kEmpty, -1, 0, CString::STORAGE_COPY) {}
    TNullString() requires std::is_constructible_v<Base, const Unit*, int32_t, CString::StorageKind>
        : Base(kEmpty, -1, CString::STORAGE_COPY) {}
    bool isNull() override { return true; }

private:
    static constexpr Unit kEmpty[1] = {0};
};

// A part of another string, sharing its buffer and keeping it alive. Never terminated.
class CStringSlice : public CString {
public:
    // Positions must be resolved (no END) and belong to the parent.
    CStringSlice(CString* parent, const IString::Position& from, const IString::Position& to);

private:
    P<IString> m_parent;
};

} // namespace tessel
