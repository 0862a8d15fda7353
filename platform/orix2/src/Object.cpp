#include "Object.h"

#include "orix2/orix2Test.h"

namespace {

std::atomic<int64_t> g_liveHandles{0};
thread_local int32_t t_lastError = ORIX_ERROR_NONE;

} // namespace

ORIX_Object::ORIX_Object() {
    ++g_liveHandles;
}

ORIX_Object::~ORIX_Object() {
    --g_liveHandles;
}

void ORIX_Object::addRef() {
    m_references.fetch_add(1, std::memory_order_relaxed);
}

bool ORIX_Object::release() {
    return m_references.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

const char16_t* ORIX_Object::keepText(int slot, std::u16string text) {
    std::lock_guard<std::mutex> lock(m_textMutex);
    std::u16string& kept = m_texts[slot];
    kept = std::move(text);
    return kept.c_str();
}

int64_t ORIX_Object::liveCount() {
    return g_liveHandles.load();
}

namespace orix2 {

void setLastError(int32_t code) {
    t_lastError = code;
}

std::u16string utf16FromUTF8(const std::string& text) {
    std::u16string result;
    result.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        char32_t code = 0xFFFD;
        size_t length = 1;
        size_t need = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            need = 1, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            need = 2, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            need = 3, code = lead & 0x07, minimum = 0x10000;
        } else {
            code = 0xFFFD;
        }
        if (need) {
            bool valid = true;
            for (size_t k = 1; valid && k <= need; ++k) {
                if (i + k >= size || (bytes[i + k] & 0xC0) != 0x80)
                    valid = false;
                else
                    code = (code << 6) | (bytes[i + k] & 0x3F);
            }
            if (valid && code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
                length = need + 1;
            else
                code = 0xFFFD;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            result.push_back(char16_t(0xD800 + (code >> 10)));
            result.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            result.push_back(char16_t(code));
        }
        i += length;
    }
    return result;
}

std::string utf8FromUTF16(const std::u16string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            result.push_back(char(code));
        } else if (code < 0x800) {
            result.push_back(char(0xC0 | (code >> 6)));
            result.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            result.push_back(char(0xE0 | (code >> 12)));
            result.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(char(0x80 | (code & 0x3F)));
        } else {
            result.push_back(char(0xF0 | (code >> 18)));
            result.push_back(char(0x80 | ((code >> 12) & 0x3F)));
            result.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return result;
}

std::u16string textOf(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

} // namespace orix2

extern "C" int32_t ORIX_GetLastError(void) {
    return t_lastError;
}

extern "C" int32_t ORIX_AddRef(ORIX_HANDLE handle) {
    if (!handle) {
        orix2::setLastError(ORIX_ERROR_INVALID_PARAM);
        return 0;
    }
    handle->addRef();
    return 1;
}

extern "C" int32_t ORIX_Release(ORIX_HANDLE handle) {
    if (!handle) {
        orix2::setLastError(ORIX_ERROR_INVALID_PARAM);
        return 0;
    }
    if (handle->release())
        delete handle;
    return 1;
}

int64_t orix2LiveHandleCount(void) {
    return ORIX_Object::liveCount();
}
