#include "tessel/CJsonPrinter.h"

#include "tessel/CVariant.h"
#include "tessel/CVariantArray.h"
#include "tessel/CVariantMap.h"
#include "tessel/IArray.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/numberText.h"
#include "tessel/stringConv.h"

#include <cmath>
#include <cstring>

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
        appendText(intToString(int32->getValue()), out);
    } else if (CVariantInt64* int64 = queryCast<CVariantInt64>(value)) {
        appendText(int64ToString(int64->getValue()), out);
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
    P<IArray> keys = map->getKeys();
    int32_t count = keys->getSize();
    for (int32_t i = 0; i < count; ++i) {
        String key(queryCast<IString>(keys->get(i)));
        if (i > 0) {
            out += u',';
            if (m_pretty)
                out += u'\n';
        }
        if (m_pretty)
            out += m_indent;
        out += u'"';
        escape(key, out);
        out += m_pretty ? u"\": " : u"\":";
        print(map->get(key), out);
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
