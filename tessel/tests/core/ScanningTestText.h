#pragma once

#include "tessel/CLatin1CharEncoding.h"
#include "tessel/CCPCharEncoding.h"
#include "tessel/CString.h"
#include "tessel/String.h"

#include <string>
#include <vector>

// Strings of every encoding made from code points, for the scanning, trimming, replacing
// and case tests.
namespace scanning {

constexpr int32_t CP = tessel::ICharEncoding::CODEPAGE_ID;
constexpr int32_t LATIN1 = tessel::ICharEncoding::LATIN1_ID;
constexpr int32_t UTF8 = tessel::ICharEncoding::UTF8_ID;
constexpr int32_t UTF16 = tessel::ICharEncoding::UTF16_ID;
constexpr int32_t UTF32 = tessel::ICharEncoding::UTF32_ID;

inline const int32_t kEncodings[] = {CP, LATIN1, UTF8, UTF16, UTF32};

// Whether a string of the encoding can hold every character of the text unchanged.
inline bool holds(int32_t encoding, const std::u32string& text) {
    for (char32_t c : text) {
        if (encoding == LATIN1 && c > 0xFF)
            return false;
        if (encoding == CP && tessel::getCPCharEncoding()->getEncodedSize(c) == 0)
            return false;
    }
    return true;
}

inline tessel::String stringOf(const std::u32string& text, int32_t encoding) {
    using namespace tessel;
    String utf32(make<CUTF32String>(text.data(), int32_t(text.size()), CString::STORAGE_COPY));
    switch (encoding) {
    case CP: return String(make<CCPString>(utf32.get()));
    case LATIN1: return String(make<CLatin1String>(utf32.get()));
    case UTF8: return String(make<CUTF8String>(utf32.get()));
    case UTF16: return String(make<CUTF16String>(utf32.get()));
    default: return utf32;
    }
}

// The text as a slice out of the middle of a longer string of the encoding.
inline tessel::String sliceOf(const std::u32string& text, int32_t encoding) {
    const char32_t pad = encoding == LATIN1 || encoding == CP ? U'\u00A4' : U'\U0001F601';
    tessel::String whole = stringOf(pad + text + pad, encoding);
    return tessel::String(whole->slice(1, 1 + int32_t(text.size())));
}

inline std::u32string codePoints(const tessel::String& text) {
    std::u32string out;
    tessel::IString::Position pos = tessel::IString::START;
    for (int32_t i = 0; i < text->getLength(); ++i)
        out.push_back(text->next(pos));
    return out;
}

inline std::vector<uint8_t> bytesOf(const tessel::String& text) {
    return std::vector<uint8_t>(text->getData(), text->getData() + text->getByteLength());
}

// The variants every check runs over: each encoding that can hold the texts, and a slice.
struct Variant {
    const char* name;
    int32_t encoding;
    bool slice;
};

inline std::vector<Variant> variantsFor(const std::u32string& text) {
    std::vector<Variant> all;
    for (Variant v : {Variant{"code page", CP, false}, Variant{"Latin-1", LATIN1, false},
                      Variant{"UTF-8", UTF8, false}, Variant{"UTF-16", UTF16, false}, Variant{"UTF-32", UTF32, false},
                      Variant{"UTF-8 slice", UTF8, true}, Variant{"UTF-16 slice", UTF16, true},
                      Variant{"code page slice", CP, true}}) {
        if (holds(v.encoding, text))
            all.push_back(v);
    }
    return all;
}

inline tessel::String makeVariant(const Variant& v, const std::u32string& text) {
    return v.slice ? sliceOf(text, v.encoding) : stringOf(text, v.encoding);
}

} // namespace scanning
