#include "tessel/CString.h"

#include "tessel/CCPCharEncoding.h"
#include "tessel/CException.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/CLatin1CharEncoding.h"
#include "tessel/CStringCharReader.h"
#include "tessel/CUTF16CharEncoding.h"
#include "tessel/CUTF32CharEncoding.h"
#include "tessel/CUTF8CharEncoding.h"
#include "unitRuns.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace tessel {

namespace {

// Stands in for a null buffer of no bytes, so the data pointer is never null.
const uint8_t kNoBytes[4] = {0, 0, 0, 0};

// Raised before the object is complete, so the error names the class, not the object.
[[noreturn]] void throwBadLength(const char* argument) {
    throw CInvalidArgError(String(argument), String("CString::CString"), nullptr, &typeid(CString));
}

// UTF-8 or UTF-16 into UTF-8 or UTF-16 in one pass over the code units, giving what the
// character reader and the target's encode would: units that do not decode are skipped,
// characters the target cannot hold (surrogate code points in UTF-16) are dropped, and
// at most `maxChars` characters are decoded.
struct Transcoded {
    std::unique_ptr<uint8_t[]> data;
    int32_t byteLength = 0;
    int32_t length = 0;
};

template <bool FromUTF8, bool ToUTF8>
void transcode(const uint8_t* in, int32_t byteLength, int32_t maxChars, Transcoded& out) {
    const size_t capacity = FromUTF8 ? (ToUTF8 ? size_t(byteLength) : size_t(byteLength) * 2)
                                     : (ToUTF8 ? size_t(byteLength) / 2 * 3 + 2 : size_t(byteLength));
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[capacity + 2]);
    uint8_t* o = buffer.get();
    int32_t chars = 0;
    int32_t length = 0;
    auto emit = [&](char32_t c) {
        if constexpr (ToUTF8) {
            if (c < 0x80) {
                *o++ = uint8_t(c);
            } else if (c < 0x800) {
                *o++ = uint8_t(0xC0 | (c >> 6));
                *o++ = uint8_t(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                *o++ = uint8_t(0xE0 | (c >> 12));
                *o++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
                *o++ = uint8_t(0x80 | (c & 0x3F));
            } else {
                *o++ = uint8_t(0xF0 | (c >> 18));
                *o++ = uint8_t(0x80 | ((c >> 12) & 0x3F));
                *o++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
                *o++ = uint8_t(0x80 | (c & 0x3F));
            }
        } else {
            if (c >= 0xD800 && c <= 0xDFFF)
                return;
            char16_t units[2];
            int n = 1;
            if (c < 0x10000) {
                units[0] = char16_t(c);
            } else {
                units[0] = char16_t(0xD800 | ((c - 0x10000) >> 10));
                units[1] = char16_t(0xDC00 | (c & 0x3FF));
                n = 2;
            }
            std::memcpy(o, units, size_t(n) * 2);
            o += n * 2;
        }
        ++length;
    };
    int32_t at = 0;
    if constexpr (FromUTF8) {
        while (at < byteLength && chars < maxChars) {
            const uint8_t lead = in[at];
            if (lead < 0x80) {
                // A run of ASCII goes over at once.
                const int32_t run = int32_t(unitRuns::asciiRun(in + at, size_t(std::min(byteLength - at, maxChars - chars))));
                if constexpr (ToUTF8) {
                    std::memcpy(o, in + at, size_t(run));
                    o += run;
                } else {
                    unitRuns::widenASCII(in + at, size_t(run), o);
                    o += 2 * run;
                }
                at += run;
                chars += run;
                length += run;
                continue;
            }
            int32_t size;
            char32_t value;
            if (lead < 0xC0 || lead == 0xC0 || lead >= 0xF8) {
                ++at;
                continue;
            } else if (lead < 0xE0) {
                size = 2;
                value = lead & 0x1F;
            } else if (lead < 0xF0) {
                size = 3;
                value = lead & 0x0F;
            } else {
                size = 4;
                value = lead & 0x07;
            }
            bool valid = size <= byteLength - at;
            for (int32_t i = 1; valid && i < size; ++i) {
                if ((in[at + i] & 0xC0) != 0x80)
                    valid = false;
                else
                    value = (value << 6) | (in[at + i] & 0x3F);
            }
            if (!valid || value > 0x10FFFF) {
                ++at;
                continue;
            }
            emit(value);
            at += size;
            ++chars;
        }
    } else {
        while (at <= byteLength - 2 && chars < maxChars) {
            char16_t unit;
            if constexpr (!ToUTF8) {
                // A run of units that are characters of their own is copied as it is.
                const int32_t limit = int32_t(std::min<int64_t>(int64_t(maxChars - chars) * 2, byteLength - at));
                const int32_t end = at + 2 * int32_t(unitRuns::plainUTF16Run(in + at, size_t(limit) / 2));
                if (end > at) {
                    std::memcpy(o, in + at, size_t(end - at));
                    o += end - at;
                    chars += (end - at) / 2;
                    length += (end - at) / 2;
                    at = end;
                    continue;
                }
            }
            std::memcpy(&unit, in + at, 2);
            if (unit < 0xD800 || unit > 0xDFFF) {
                emit(unit);
                at += 2;
                ++chars;
                continue;
            }
            char16_t low = 0;
            if (unit <= 0xDBFF && at <= byteLength - 4)
                std::memcpy(&low, in + at + 2, 2);
            if (low < 0xDC00 || low > 0xDFFF) {
                at += 2;
                continue;
            }
            emit(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
            at += 4;
            ++chars;
        }
    }
    const int32_t size = int32_t(o - buffer.get());
    // The terminator: one zero unit of the target.
    o[0] = 0;
    if constexpr (!ToUTF8)
        o[1] = 0;
    out.data = std::move(buffer);
    out.byteLength = size;
    out.length = length;
}

bool transcodeFast(IString* source, ICharEncoding* target, Transcoded& out) {
    P<ICharEncoding> from = source->getEncoding();
    if (!from)
        return false;
    // The type's own info, compared by address: a second copy of it (another shared
    // object) only takes the general way.
    const bool fromUTF8 = &typeid(*from) == &typeid(CUTF8CharEncoding);
    const bool fromUTF16 = &typeid(*from) == &typeid(CUTF16CharEncoding);
    const bool toUTF8 = &typeid(*target) == &typeid(CUTF8CharEncoding);
    const bool toUTF16 = &typeid(*target) == &typeid(CUTF16CharEncoding);
    const int32_t byteLength = source->getByteLength();
    if (!(fromUTF8 || fromUTF16) || !(toUTF8 || toUTF16) || byteLength < 0 || byteLength > INT32_MAX / 2 - 4)
        return false;
    const uint8_t* in = source->getData();
    const int32_t maxChars = source->getLength();
    if (fromUTF8 && toUTF8)
        transcode<true, true>(in, byteLength, maxChars, out);
    else if (fromUTF8)
        transcode<true, false>(in, byteLength, maxChars, out);
    else if (toUTF8)
        transcode<false, true>(in, byteLength, maxChars, out);
    else
        transcode<false, false>(in, byteLength, maxChars, out);
    return true;
}

} // namespace

CString::CString(const void* data, int32_t byteLength, int32_t length, bool terminated, ICharEncoding* encoding,
                 StorageKind storage) {
    if (!encoding)
        throwBadLength("no encoding");
    if (byteLength < -1 || length < -1)
        throwBadLength("negative length");
    if (!data && byteLength != 0)
        throwBadLength("no text");
    const uint8_t* bytes = data ? static_cast<const uint8_t*>(data) : kNoBytes;
    if (byteLength == -1) {
        byteLength = encoding->getTerminatedByteLength(bytes);
        terminated = true;
    }
    if (storage == STORAGE_ADOPT || storage == STORAGE_STATIC) {
        m_data = bytes;
        m_owned = storage == STORAGE_ADOPT && data;
        m_terminated = terminated;
    } else {
        const int32_t terminatorSize = encoding->getEncodedSize(0);
        std::unique_ptr<uint8_t[]> copy(new uint8_t[static_cast<size_t>(byteLength) + terminatorSize]);
        if (byteLength > 0)
            std::memcpy(copy.get(), bytes, static_cast<size_t>(byteLength));
        encoding->encode(0, copy.get(), byteLength + terminatorSize, byteLength);
        m_data = copy.release();
        m_owned = true;
        m_terminated = true;
    }
    m_byteLength = byteLength;
    m_encoding = encoding;
    m_length = length >= 0 ? length : encoding->countChars(m_data, m_byteLength, 0);
}

CString::CString(IString* source, ICharEncoding* target) {
    if (!source || !target)
        throwBadLength("no source or encoding");
    Transcoded fast;
    if (transcodeFast(source, target, fast)) {
        m_data = fast.data.release();
        m_byteLength = fast.byteLength;
        m_terminated = true;
        m_owned = true;
        m_encoding = target;
        m_length = fast.length;
        return;
    }
    // Two passes: measure, then encode into one buffer of the exact size. Characters the
    // target cannot represent take no bytes and are not counted.
    CStringCharReader reader(source);
    int32_t size = 0;
    int32_t length = 0;
    char32_t codePoint;
    while (reader.next(codePoint)) {
        const int32_t charSize = target->getEncodedSize(codePoint);
        if (charSize > 0) {
            size += charSize;
            ++length;
        }
    }
    const int32_t bufferSize = size + target->getEncodedSize(0);
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<size_t>(bufferSize)]);
    reader.reset(START);
    int32_t position = 0;
    while (reader.next(codePoint))
        position = target->encode(codePoint, buffer.get(), size, position);
    target->encode(0, buffer.get(), bufferSize, position);
    m_data = buffer.release();
    m_byteLength = size;
    m_terminated = true;
    m_owned = true;
    m_encoding = target;
    m_length = length;
}

CString::CString(const CString& other)
    : IBase(other), IComparable(other), IString(other), CObject(other), m_encoding(other.m_encoding) {
    const int32_t terminatorSize = m_encoding->getEncodedSize(0);
    std::unique_ptr<uint8_t[]> copy(new uint8_t[static_cast<size_t>(other.m_byteLength) + terminatorSize]);
    if (other.m_byteLength > 0)
        std::memcpy(copy.get(), other.m_data, static_cast<size_t>(other.m_byteLength));
    m_encoding->encode(0, copy.get(), other.m_byteLength + terminatorSize, other.m_byteLength);
    m_data = copy.release();
    m_byteLength = other.m_byteLength;
    m_terminated = true;
    m_owned = true;
    m_length = other.m_length;
}

CString::~CString() {
    if (m_owned)
        delete[] m_data;
}

bool CString::isNull() {
    return false;
}

int32_t CString::getEncodingId() {
    return m_encoding->getID();
}

bool CString::hasEncodingId(int32_t id) {
    return m_encoding->getID() == id;
}

P<ICharEncoding> CString::getEncoding() {
    return m_encoding;
}

int32_t CString::getLength() {
    return m_length;
}

bool CString::isEmpty() {
    return m_length == 0;
}

bool CString::isZeroTerminated() {
    return m_terminated;
}

P<IString> CString::toZeroTerminated() {
    if (m_terminated)
        return P<IString>(this);
    return adopt(new CString(*this));
}

const uint8_t* CString::getData() {
    return m_data;
}

int32_t CString::getByteLength() {
    return m_byteLength;
}

// Per-encoding classes

CCPString::CCPString(const void* data, int32_t byteLength, int32_t length, StorageKind storage)
    : CString(data, byteLength, length, byteLength == -1, getCPCharEncoding().get(), storage) {}

CCPString::CCPString(IString* source) : CString(source, getCPCharEncoding().get()) {}

CUTF8String::CUTF8String(const void* data, int32_t byteLength, int32_t length, StorageKind storage)
    : CString(data, byteLength, length, byteLength == -1, getUTF8CharEncoding().get(), storage) {}

CUTF8String::CUTF8String(IString* source) : CString(source, getUTF8CharEncoding().get()) {}

CUTF16String::CUTF16String(const void* data, int32_t byteLength, int32_t length, StorageKind storage)
    : CString(data, byteLength, length, byteLength == -1, getUTF16CharEncoding().get(), storage) {}

CUTF16String::CUTF16String(IString* source) : CString(source, getUTF16CharEncoding().get()) {}

CWCharString::CWCharString(const char16_t* data, int32_t byteLength, int32_t length, StorageKind storage)
    : CString(data, byteLength, length, byteLength == -1, getUTF16CharEncoding().get(), storage) {}

CWCharString::CWCharString(IString* source) : CString(source, getUTF16CharEncoding().get()) {}

namespace {

int32_t bytesOfUnits(int32_t count, int32_t unitSize) {
    if (count < 0)
        return count < -1 ? -2 : -1;
    if (count > INT32_MAX / unitSize)
        return -2;
    return count * unitSize;
}

} // namespace

CUTF32String::CUTF32String(const void* data, int32_t length, StorageKind storage)
    : CString(data, bytesOfUnits(length, 4), length, length == -1, getUTF32CharEncoding().get(), storage) {}

CUTF32String::CUTF32String(IString* source) : CString(source, getUTF32CharEncoding().get()) {}

CLatin1String::CLatin1String(const void* data, int32_t length, StorageKind storage)
    : CString(data, length, length, length == -1, getLatin1CharEncoding().get(), storage) {}

CLatin1String::CLatin1String(IString* source) : CString(source, getLatin1CharEncoding().get()) {}

// Slices

CStringSlice::CStringSlice(CString* parent, const IString::Position& from, const IString::Position& to)
    : CString(parent->getData() + from.offset, to.offset - from.offset, to.index - from.index, false,
              parent->getEncoding().get(), STORAGE_STATIC),
      m_parent(parent) {}

// Shared strings

P<IString>& emptyString() {
    static char key;
    return CGlobalObjFactory::access<IString>(
        &key, []() -> P<IString> { return make<CUTF8String>("", 0, 0, CString::STORAGE_STATIC); });
}

P<IString>& getNullUTF8String() {
    static char key;
    return CGlobalObjFactory::access<IString>(
        &key, []() -> P<IString> { return make<TNullString<unsigned char, CUTF8String>>(); });
}

P<IString>& getNullWCharString() {
    static char key;
    return CGlobalObjFactory::access<IString>(
        &key, []() -> P<IString> { return make<TNullString<char16_t, CWCharString>>(); });
}

P<IString>& getNullCPString() {
    static char key;
    return CGlobalObjFactory::access<IString>(
        &key, []() -> P<IString> { return make<TNullString<unsigned char, CCPString>>(); });
}

P<IString>& getNullLatin1String() {
    static char key;
    return CGlobalObjFactory::access<IString>(&key,
                                              []() -> P<IString> { return make<TNullString<char, CLatin1String>>(); });
}

P<IString>& getNullUTF16String() {
    static char key;
    return CGlobalObjFactory::access<IString>(
        &key, []() -> P<IString> { return make<TNullString<unsigned char, CUTF16String>>(); });
}

P<IString>& getNullUTF32String() {
    static char key;
    return CGlobalObjFactory::access<IString>(
        &key, []() -> P<IString> { return make<TNullString<unsigned int, CUTF32String>>(); });
}

} // namespace tessel
