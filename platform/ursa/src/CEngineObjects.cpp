#include "CEngineObjects.h"

#include <charconv>
#include <cstring>
#include <strings.h>

namespace ursa::engine {

namespace {

// The engine is a library of its own and links none of the system's, so it converts its
// texts itself. Undecodable bytes and lone surrogates become U+FFFD.
std::u16string wideOfUtf8(const std::string& text) {
    std::u16string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t point = 0xFFFD;
        size_t length = 1;
        const size_t needed = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (needed == 0) {
            point = c;
        } else if (needed <= 3 && i + needed < text.size()) {
            char32_t value = c & (0x3F >> needed);
            bool valid = true;
            for (size_t k = 1; valid && k <= needed; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80)
                    valid = false;
                else
                    value = (value << 6) | (next & 0x3F);
            }
            static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
            if (valid && value >= minimum[needed] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
                point = value;
                length = needed + 1;
            }
        }
        i += length;
        if (point >= 0x10000) {
            result += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            result += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            result += static_cast<char16_t>(point);
        }
    }
    return result;
}

std::string utf8OfWide(const std::u16string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t point = text[i];
        if (point >= 0xD800 && point <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            point = 0x10000 + ((point - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (point >= 0xD800 && point <= 0xDFFF) {
            point = 0xFFFD;
        }
        if (point < 0x80) {
            result += static_cast<char>(point);
        } else if (point < 0x800) {
            result += static_cast<char>(0xC0 | (point >> 6));
            result += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            result += static_cast<char>(0xE0 | (point >> 12));
            result += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (point >> 18));
            result += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    return result;
}

} // namespace

IString* CEngineString::fromUtf8(const char* text, int32_t length) {
    if (!text)
        text = "";
    const size_t size = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    std::string narrow(text, size);
    std::u16string wide = wideOfUtf8(narrow);
    return new CEngineString(std::move(narrow), std::move(wide));
}

IString* CEngineString::fromUtf8(const std::string& text) {
    return fromUtf8(text.data(), static_cast<int32_t>(text.size()));
}

IString* CEngineString::fromWide(const char16_t* text, int32_t length) {
    if (!text)
        text = u"";
    size_t size = 0;
    if (length < 0)
        while (text[size])
            ++size;
    else
        size = static_cast<size_t>(length);
    std::u16string wide(text, size);
    std::string narrow = utf8OfWide(wide);
    return new CEngineString(std::move(narrow), std::move(wide));
}

std::string textOf(IString* text) {
    if (!text)
        return {};
    const char* narrow = text->GetText();
    return narrow ? std::string(narrow) : std::string();
}

CVectorEnum::CVectorEnum(std::vector<IInterface*> elements, int32_t elementId)
    : m_elements(std::move(elements)), m_elementId(elementId) {
    for (IInterface* element : m_elements)
        element->AddRef();
}

CVectorEnum::~CVectorEnum() {
    for (IInterface* element : m_elements)
        element->Release();
}

bool CVectorEnum::HasMore() {
    while (m_position < m_elements.size()) {
        void* out = nullptr;
        if (m_elements[m_position]->QueryInterface(m_elementId, &out)) {
            static_cast<IInterface*>(out)->Release();
            return true;
        }
        ++m_position;
    }
    return false;
}

IInterface* CVectorEnum::Next(int32_t id) {
    if (!HasMore())
        return nullptr;
    void* out = nullptr;
    IInterface* element = m_elements[m_position++];
    return element->QueryInterface(id, &out) ? static_cast<IInterface*>(out) : nullptr;
}

IEnum* CVectorEnum::Clone() {
    auto* copy = new CVectorEnum(m_elements, m_elementId);
    copy->m_position = m_position;
    return copy;
}

std::string escapeUriText(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("-./:_", c)) {
            result += static_cast<char>(c);
        } else {
            result += '%';
            result += digits[c >> 4];
            result += digits[c & 15];
        }
    }
    return result;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescape(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        result += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (result.find('\0') != std::string::npos)
        return std::nullopt;
    return result;
}

} // namespace

std::optional<std::string> localPathOfFileUri(const std::string& uri) {
    static const std::string scheme = "file://";
    if (uri.size() < scheme.size() || strncasecmp(uri.c_str(), scheme.c_str(), scheme.size()) != 0)
        return std::nullopt;
    const size_t slash = uri.find('/', scheme.size());
    if (slash == std::string::npos)
        return std::nullopt;
    const std::string host = uri.substr(scheme.size(), slash - scheme.size());
    if (!host.empty() && strcasecmp(host.c_str(), "localhost") != 0)
        return std::nullopt;
    return unescape(uri.substr(slash));
}

std::optional<SEmbeddedUri> parseEmbeddedUri(const std::string& uri) {
    static const std::string scheme = "embobj:";
    if (uri.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    const size_t mark = uri.rfind("#fs@");
    if (mark == std::string::npos || mark < scheme.size())
        return std::nullopt;
    SEmbeddedUri parts;
    parts.sourceUri = uri.substr(scheme.size(), mark - scheme.size());
    const char* first = uri.data() + mark + 4;
    const char* last = uri.data() + uri.size();
    const auto [end, error] = std::from_chars(first, last, parts.offset);
    if (error != std::errc() || end == first)
        return std::nullopt;
    std::string rest(end, last);
    if (rest.compare(0, 9, ":/joliet/") == 0) {
        parts.joliet = true;
        rest.erase(0, 9);
    } else if (rest.compare(0, 10, ":/iso9660/") == 0) {
        rest.erase(0, 10);
    } else {
        return std::nullopt;
    }
    auto path = unescape(rest);
    if (!path)
        return std::nullopt;
    parts.path = *path;
    return parts;
}

std::string composeEmbeddedUri(const SEmbeddedUri& parts) {
    return "embobj:" + parts.sourceUri + "#fs@" + std::to_string(parts.offset) + ":/" +
           (parts.joliet ? "joliet/" : "iso9660/") + escapeUriText(parts.path);
}

} // namespace ursa::engine
