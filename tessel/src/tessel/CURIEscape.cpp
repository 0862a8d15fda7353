#include "tessel/CURI.h"

#include "tessel/stringConv.h"
#include "tessel/utf8Sequence.h"

#include "uriText.h"

#include <string>

namespace tessel {

using uriText::codePoints;
using uriText::sameOrNew;

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char32_t c) {
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'A' && c <= 'F')
        return int(c - 'A') + 10;
    if (c >= 'a' && c <= 'f')
        return int(c - 'a') + 10;
    return -1;
}

// The byte of the escape at i, or -1.
int escapeAt(const std::u32string& text, size_t i) {
    if (i + 3 > text.size())
        return -1;
    if (text[i] != '%')
        return -1;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0)
        return -1;
    return high * 16 + low;
}

template <class Out> void appendEscape(Out& out, uint8_t byte) {
    out.push_back('%');
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0x0F]);
}

bool isUnreserved(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-':
    case '_':
    case '.':
    case '!':
    case '~':
    case '*':
    case '\'':
    case '(':
    case ')':
        return true;
    default:
        return false;
    }
}

bool isAllowed(char32_t c, const char16_t* allowed) {
    if (!allowed || c > 0xFFFF)
        return false;
    for (const char16_t* p = allowed; *p; ++p) {
        if (*p == c)
            return true;
    }
    return false;
}

} // namespace

String CURI::escape(const String& text, const char16_t* allowed) {
    if (text->isNull())
        return text;
    const std::u32string in = codePoints(text);
    std::u32string out;
    out.reserve(in.size());
    for (char32_t c : in) {
        if (c >= 128 || isUnreserved(c) || isAllowed(c, allowed))
            out.push_back(c);
        else
            appendEscape(out, uint8_t(c));
    }
    return sameOrNew(text, in, out);
}

String CURI::escape(const String& text) {
    return escape(text, nullptr);
}

String CURI::decode(const String& text, int minimum) {
    if (text->isNull())
        return text;
    const std::u32string in = codePoints(text);
    if (in.find(U'%') == std::u32string::npos)
        return text;
    std::u32string out;
    out.reserve(in.size());
    size_t e = 0;
    while (e < in.size()) {
        const int b = escapeAt(in, e);
        if (b < 0) {
            out.push_back(in[e++]);
            continue;
        }
        char32_t code = char32_t(b);
        size_t span = 3;
        if (b >= 128) {
            const int32_t n = utf8SequenceLength(uint8_t(b));
            if (n > 1) {
                uint8_t bytes[4] = {uint8_t(b), 0, 0, 0};
                bool complete = true;
                for (int32_t k = 1; k < n && complete; ++k) {
                    const int next = escapeAt(in, e + 3 * size_t(k));
                    if (next < 0)
                        complete = false;
                    else
                        bytes[k] = uint8_t(next);
                }
                char32_t decoded = 0;
                if (complete && utf8DecodeSequence(bytes, n, 0, decoded) == n) {
                    code = decoded;
                    span = 3 * size_t(n);
                }
            }
        }
        if (code >= char32_t(minimum)) {
            out.push_back(code);
            e += span;
        } else {
            // Kept as written; scanning goes on behind the "%", never inside a replacement.
            out.push_back(in[e++]);
        }
    }
    return sameOrNew(text, in, out);
}

String CURI::encodeNonAscii(const String& text) {
    if (text->isNull())
        return text;
    const std::u32string in = codePoints(text);
    std::u32string out;
    out.reserve(in.size());
    for (char32_t c : in) {
        if (c < 128) {
            out.push_back(c);
            continue;
        }
        uint8_t bytes[4];
        const int32_t n = utf8EncodeSequence(c, bytes);
        for (int32_t k = 0; k < n; ++k)
            appendEscape(out, bytes[k]);
    }
    return sameOrNew(text, in, out);
}

String CURI::encodeCharacter(char32_t codePoint) {
    uint8_t bytes[4];
    const int32_t n = utf8EncodeSequence(codePoint, bytes);
    std::string out;
    for (int32_t k = 0; k < n; ++k)
        appendEscape(out, bytes[k]);
    return fromLatin1(out.c_str(), static_cast<int32_t>(out.size()));
}

int CURI::readEscape(const String& text, IString::Position& pos) {
    char32_t c[3] = {0, 0, 0};
    int32_t read = 0;
    while (read < 3 && pos.index >= 0 && pos.index < text->getLength())
        c[read++] = text->next(pos);
    if (read < 3 || c[0] != '%')
        return -1;
    const int high = hexValue(c[1]);
    const int low = hexValue(c[2]);
    if (high < 0 || low < 0)
        return -1;
    return high * 16 + low;
}

} // namespace tessel
