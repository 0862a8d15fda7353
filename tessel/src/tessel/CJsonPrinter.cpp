#include "tessel/CJsonPrinter.h"

#include "tessel/CVariant.h"
#include "tessel/CVariantArray.h"
#include "tessel/CVariantMap.h"
#include "tessel/IArray.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/numberText.h"
#include "tessel/stringConv.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <typeinfo>

namespace tessel {

namespace {

void appendText(const String& text, std::u16string& out) {
    String wide = toWChar(text);
    size_t start = out.size();
    out.resize(start + size_t(wide->getByteLength()) / 2);
    std::memcpy(out.data() + start, wide->getData(), (out.size() - start) * 2);
}

void appendAscii(const char* text, std::u16string& out) {
    while (*text)
        out += char16_t(*text++);
}

void appendInteger(int64_t value, std::u16string& out) {
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    for (const char* c = digits; c != end.ptr; ++c)
        out += char16_t(*c);
}

} // namespace

CJsonPrinter::CJsonPrinter(bool pretty) : m_pretty(pretty) {}

CJsonPrinter::~CJsonPrinter() = default;

String CJsonPrinter::printValue(IVariant* value) {
    if (!value)
        return String();
    std::u16string out;
    m_indent.clear();
    print(value, out);
    if (out.empty())
        return String();
    return fromWChar(out.data(), int32_t(out.size()));
}

void CJsonPrinter::print(IVariant* value, std::u16string& out) {
    // The library's own kinds by their exact type, with one cast rather than a chain; anything
    // else (a kind derived from one of them) goes the general way below.
    if (value) {
        const std::type_info* type = &typeid(*value);
        if (type == &typeid(CVariantString)) {
            out += u'"';
            escape(dynamic_cast<CVariantString*>(value)->getValue(), out);
            out += u'"';
            return;
        }
        if (type == &typeid(CVariantMap)) {
            printObject(dynamic_cast<CVariantMap*>(value), out);
            return;
        }
        if (type == &typeid(CVariantArray)) {
            printArray(dynamic_cast<CVariantArray*>(value), out);
            return;
        }
        if (type == &typeid(CVariantInt64)) {
            appendInteger(dynamic_cast<CVariantInt64*>(value)->getValue(), out);
            return;
        }
        if (type == &typeid(CVariantInt32)) {
            appendInteger(dynamic_cast<CVariantInt32*>(value)->getValue(), out);
            return;
        }
        if (type == &typeid(CVariantBoolean)) {
            appendAscii(dynamic_cast<CVariantBoolean*>(value)->getValue() ? "true" : "false", out);
            return;
        }
    }
    if (!value) {
        // An absent element of a container is JSON's null, so the text stays valid.
        appendAscii("null", out);
    } else if (CVariantMap* map = queryCast<CVariantMap>(value)) {
        printObject(map, out);
    } else if (CVariantArray* array = queryCast<CVariantArray>(value)) {
        printArray(array, out);
    } else if (CVariantString* string = queryCast<CVariantString>(value)) {
        out += u'"';
        escape(string->getValue(), out);
        out += u'"';
    } else if (CVariantInt32* int32 = queryCast<CVariantInt32>(value)) {
        appendInteger(int32->getValue(), out);
    } else if (CVariantInt64* int64 = queryCast<CVariantInt64>(value)) {
        appendInteger(int64->getValue(), out);
    } else if (CVariantBoolean* boolean = queryCast<CVariantBoolean>(value)) {
        appendAscii(boolean->getValue() ? "true" : "false", out);
    } else if (CVariantDouble* number = queryCast<CVariantDouble>(value)) {
        double x = number->getValue();
        if (!std::isfinite(x)) {
            appendAscii("null", out);
        } else {
            size_t start = out.size();
            appendText(doubleToString(x), out);
            // A double keeps a fraction or exponent so that it reads back as a double.
            if (out.find_first_of(u".e", start) == std::u16string::npos)
                appendAscii(".0", out);
        }
    } else if (queryCast<CVariantNull>(value)) {
        appendAscii("null", out);
    }
}

void CJsonPrinter::printArray(CVariantArray* array, std::u16string& out) {
    out += u'[';
    if (m_pretty) {
        out += u'\n';
        m_indent += u'\t';
    }
    int count = array->getCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            out += u',';
            if (m_pretty)
                out += u'\n';
        }
        if (m_pretty)
            out += m_indent;
        print(array->get(i), out);
    }
    unindent();
    if (m_pretty) {
        out += u'\n';
        out += m_indent;
    }
    out += u']';
}

void CJsonPrinter::printObject(CVariantMap* map, std::u16string& out) {
    out += u'{';
    if (m_pretty) {
        out += u'\n';
        m_indent += u'\t';
    }
    bool first = true;
    for (const auto& [key, value] : map->m_index) {
        if (!first) {
            out += u',';
            if (m_pretty)
                out += u'\n';
        }
        if (m_pretty)
            out += m_indent;
        out += u'"';
        escape(key, out);
        out += m_pretty ? u"\": " : u"\":";
        // Held by the map for the whole walk.
        print(value, out);
        first = false;
    }
    unindent();
    if (m_pretty) {
        out += u'\n';
        out += m_indent;
    }
    out += u'}';
}

void CJsonPrinter::escape(const String& text, std::u16string& out) {
    static const char16_t hex[] = u"0123456789abcdef";
    String wide = toWChar(text);
    const uint8_t* data = wide->getData();
    int32_t units = wide->getByteLength() / 2;
    for (int32_t i = 0; i < units; ++i) {
        char16_t c;
        std::memcpy(&c, data + 2 * i, 2);
        if (c >= 0x20 && c != u'\\' && c != u'"') {
            // A run of characters that stay as they are goes over at once.
            int32_t end = i + 1;
            for (char16_t next; end < units; ++end) {
                std::memcpy(&next, data + 2 * end, 2);
                if (next < 0x20 || next == u'\\' || next == u'"')
                    break;
            }
            const size_t start = out.size();
            out.resize(start + size_t(end - i));
            std::memcpy(out.data() + start, data + 2 * i, size_t(end - i) * 2);
            i = end - 1;
            continue;
        }
        switch (c) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'"':
            out += u"\\\"";
            break;
        case u'\b':
            out += u"\\b";
            break;
        case u'\f':
            out += u"\\f";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            if (c < 0x20) {
                // Raw control characters are not allowed in JSON strings.
                out += u"\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
}

void CJsonPrinter::unindent() {
    if (m_pretty && !m_indent.empty())
        m_indent.pop_back();
}

} // namespace tessel
