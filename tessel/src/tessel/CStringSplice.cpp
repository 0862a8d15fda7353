#include "tessel/CException.h"
#include "tessel/CString.h"
#include "tessel/CStringCharReader.h"
#include "tessel/CUTF8CharEncoding.h"

#include "stringArguments.h"

#include <cstring>
#include <memory>

namespace tessel {

using stringArguments::decode;

P<IString> toUTF8Copy(IString* string) {
    return make<CUTF8String>(string);
}

P<CString> CString::makeUTF8Copy() {
    return make<CUTF8String>(this);
}

P<IString> CString::adoptBuffer(std::unique_ptr<uint8_t[]>& buffer, int64_t byteLength, int32_t length) {
    P<IString> result = adopt(
        new CString(buffer.get(), static_cast<int32_t>(byteLength), length, true, m_encoding.get(), STORAGE_ADOPT));
    buffer.release();
    return result;
}

std::unique_ptr<uint8_t[]> CString::allocateText(int64_t byteLength, const char* method) {
    const int32_t terminatorSize = m_encoding->getEncodedSize(0);
    if (byteLength < 0 || byteLength > INT32_MAX - terminatorSize)
        throw CInvalidArgError(String("text too long"), String(method), this);
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<size_t>(byteLength) + terminatorSize]);
    m_encoding->encode(0, buffer.get(), static_cast<int32_t>(byteLength) + terminatorSize,
                       static_cast<int32_t>(byteLength));
    return buffer;
}

P<IString> CString::slice(const Position& from, const Position& to) {
    const Position start = resolve(from, "CString::slice");
    const Position end = resolve(to, "CString::slice");
    if (end.index < start.index || end.offset < start.offset)
        throw CInvalidArgError(String("end before start"), String("CString::slice"), this);
    return adopt(new CStringSlice(this, start, end));
}

P<IString> CString::slice(int32_t from, int32_t to) {
    return slice(position(from), position(to));
}

P<IString> CString::spliceBody(CStringCharReader& text, const Position& at, int32_t n) {
    const Position start = resolve(at, "CString::splice");
    if (n < -1)
        throw CInvalidArgError(String("negative count"), String("CString::splice"), this);
    const int32_t count = (n == -1 || n > m_length - start.index) ? m_length - start.index : n;

    // Measure the insertion; a character this encoding cannot hold moves the whole splice
    // to a UTF-8 copy. UTF-8 itself drops what it cannot hold (values above U+10FFFF).
    const bool isUTF8 = m_encoding->getID() == ICharEncoding::UTF8_ID;
    int64_t insertBytes = 0;
    int32_t insertChars = 0;
    char32_t codePoint;
    while (text.next(codePoint)) {
        const int32_t size = m_encoding->getEncodedSize(codePoint);
        if (size == 0 && !isUTF8) {
            P<CString> copy = makeUTF8Copy();
            text.reset(START);
            return copy->spliceBody(text, copy->position(start.index), count);
        }
        if (size > 0) {
            insertBytes += size;
            ++insertChars;
        }
    }
    const Position end = advance(start, count);
    const int64_t byteLength = int64_t(start.offset) + insertBytes + (m_byteLength - end.offset);
    std::unique_ptr<uint8_t[]> buffer = allocateText(byteLength, "CString::splice");
    if (start.offset > 0)
        std::memcpy(buffer.get(), m_data, static_cast<size_t>(start.offset));
    int32_t position = start.offset;
    text.reset(START);
    while (text.next(codePoint))
        position = m_encoding->encode(codePoint, buffer.get(), static_cast<int32_t>(byteLength), position);
    if (m_byteLength > end.offset)
        std::memcpy(buffer.get() + position, m_data + end.offset, static_cast<size_t>(m_byteLength - end.offset));
    return adoptBuffer(buffer, byteLength, m_length - count + insertChars);
}

P<IString> CString::append(const char16_t* text) {
    CStringCharReader reader(text);
    return spliceBody(reader, END, 0);
}

P<IString> CString::append(const char* text) {
    CStringCharReader reader(text);
    return spliceBody(reader, END, 0);
}

P<IString> CString::append(const String& text) {
    CStringCharReader reader(text.get());
    return spliceBody(reader, END, 0);
}

P<IString> CString::prepend(const char16_t* text) {
    CStringCharReader reader(text);
    return spliceBody(reader, START, 0);
}

P<IString> CString::prepend(const char* text) {
    CStringCharReader reader(text);
    return spliceBody(reader, START, 0);
}

P<IString> CString::prepend(const String& text) {
    CStringCharReader reader(text.get());
    return spliceBody(reader, START, 0);
}

P<IString> CString::splice(const char16_t* text, const Position& at, int32_t n) {
    CStringCharReader reader(text);
    return spliceBody(reader, at, n);
}

P<IString> CString::splice(const char16_t* text, int32_t at, int32_t n) {
    return splice(text, position(at), n);
}

P<IString> CString::splice(const char* text, const Position& at, int32_t n) {
    CStringCharReader reader(text);
    return spliceBody(reader, at, n);
}

P<IString> CString::splice(const char* text, int32_t at, int32_t n) {
    return splice(text, position(at), n);
}

P<IString> CString::splice(const String& text, const Position& at, int32_t n) {
    CStringCharReader reader(text.get());
    return spliceBody(reader, at, n);
}

P<IString> CString::splice(const String& text, int32_t at, int32_t n) {
    return splice(text, position(at), n);
}

P<IString> CString::tokenBody(const Finder& finder, Position& pos, int32_t* which) {
    if (pos.index == -1) {
        if (which)
            *which = -1;
        return nullptr;
    }
    const Position start = resolve(pos, "CString::nextToken");
    Position end;
    int32_t found = -1;
    const Position separator = finder(*this, start, &end, &found);
    P<IString> token = slice(start, separator == NOT_FOUND ? END : separator);
    pos = separator == NOT_FOUND ? END : end;
    if (which)
        *which = separator == NOT_FOUND ? -1 : found;
    return token;
}

P<IString> CString::nextToken(const char16_t* separator, Position& pos) {
    const Text text = decode(separator);
    // An empty separator would be found at pos again and again.
    if (text.empty())
        throw CInvalidArgError(String("empty separator"), String("CString::nextToken"), this);
    return tokenBody(textFinder(text, false), pos, nullptr);
}

P<IString> CString::nextToken(const char* separator, Position& pos) {
    const Text text = decode(separator);
    // An empty separator would be found at pos again and again.
    if (text.empty())
        throw CInvalidArgError(String("empty separator"), String("CString::nextToken"), this);
    return tokenBody(textFinder(text, false), pos, nullptr);
}

P<IString> CString::nextToken(const String& separator, Position& pos) {
    const Text text = decode(separator);
    // An empty separator would be found at pos again and again.
    if (text.empty())
        throw CInvalidArgError(String("empty separator"), String("CString::nextToken"), this);
    return tokenBody(textFinder(text, false), pos, nullptr);
}

P<IString> CString::nextToken(char32_t separator, Position& pos) {
    const Text set = decode(separator);
    return tokenBody(anyCharFinder(set, false), pos, nullptr);
}

P<IString> CString::nextTokenNoCase(const char16_t* separator, Position& pos) {
    const Text text = decode(separator);
    // An empty separator would be found at pos again and again.
    if (text.empty())
        throw CInvalidArgError(String("empty separator"), String("CString::nextToken"), this);
    return tokenBody(textFinder(text, true), pos, nullptr);
}

P<IString> CString::nextTokenNoCase(const char* separator, Position& pos) {
    const Text text = decode(separator);
    // An empty separator would be found at pos again and again.
    if (text.empty())
        throw CInvalidArgError(String("empty separator"), String("CString::nextToken"), this);
    return tokenBody(textFinder(text, true), pos, nullptr);
}

P<IString> CString::nextTokenNoCase(const String& separator, Position& pos) {
    const Text text = decode(separator);
    // An empty separator would be found at pos again and again.
    if (text.empty())
        throw CInvalidArgError(String("empty separator"), String("CString::nextToken"), this);
    return tokenBody(textFinder(text, true), pos, nullptr);
}

P<IString> CString::nextTokenNoCase(char32_t separator, Position& pos) {
    const Text set = decode(separator);
    return tokenBody(anyCharFinder(set, true), pos, nullptr);
}

P<IString> CString::nextTokenOf(const TextList<const char16_t*>& separators, Position& pos, int32_t* which) {
    const Texts texts = decode(separators);
    return tokenBody(anyTextFinder(texts, false), pos, which);
}

P<IString> CString::nextTokenOf(const TextList<const char*>& separators, Position& pos, int32_t* which) {
    const Texts texts = decode(separators);
    return tokenBody(anyTextFinder(texts, false), pos, which);
}

P<IString> CString::nextTokenOf(const TextList<String>& separators, Position& pos, int32_t* which) {
    const Texts texts = decode(separators);
    return tokenBody(anyTextFinder(texts, false), pos, which);
}

P<IString> CString::nextTokenOf(const TextRef<char16_t>& separators, Position& pos, int32_t* which) {
    const Text set = decode(separators);
    return tokenBody(anyCharFinder(set, false), pos, which);
}

P<IString> CString::nextTokenOf(const TextRef<char>& separators, Position& pos, int32_t* which) {
    const Text set = decode(separators);
    return tokenBody(anyCharFinder(set, false), pos, which);
}

P<IString> CString::nextTokenOf(const TextRef<char32_t>& separators, Position& pos, int32_t* which) {
    const Text set = decode(separators);
    return tokenBody(anyCharFinder(set, false), pos, which);
}

P<IString> CString::nextTokenOfNoCase(const TextList<const char16_t*>& separators, Position& pos, int32_t* which) {
    const Texts texts = decode(separators);
    return tokenBody(anyTextFinder(texts, true), pos, which);
}

P<IString> CString::nextTokenOfNoCase(const TextList<const char*>& separators, Position& pos, int32_t* which) {
    const Texts texts = decode(separators);
    return tokenBody(anyTextFinder(texts, true), pos, which);
}

P<IString> CString::nextTokenOfNoCase(const TextList<String>& separators, Position& pos, int32_t* which) {
    const Texts texts = decode(separators);
    return tokenBody(anyTextFinder(texts, true), pos, which);
}

P<IString> CString::nextTokenOfNoCase(const TextRef<char16_t>& separators, Position& pos, int32_t* which) {
    const Text set = decode(separators);
    return tokenBody(anyCharFinder(set, true), pos, which);
}

P<IString> CString::nextTokenOfNoCase(const TextRef<char>& separators, Position& pos, int32_t* which) {
    const Text set = decode(separators);
    return tokenBody(anyCharFinder(set, true), pos, which);
}

P<IString> CString::nextTokenOfNoCase(const TextRef<char32_t>& separators, Position& pos, int32_t* which) {
    const Text set = decode(separators);
    return tokenBody(anyCharFinder(set, true), pos, which);
}

} // namespace tessel
