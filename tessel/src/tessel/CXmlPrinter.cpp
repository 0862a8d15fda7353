#include "CXmlPrinter.h"

#include <cstdio>

namespace tessel {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length of a complete hexadecimal character reference ("&#x" one to six hexadecimal
// digits ";") at `at`, or 0.
size_t hexReferenceLength(const std::string& text, size_t at) {
    if (text.compare(at, 3, "&#x") != 0)
        return 0;
    size_t end = at + 3;
    while (end < text.size() && isHexDigit(text[end]) && end - at - 3 < 6)
        ++end;
    if (end == at + 3 || end >= text.size() || text[end] != ';')
        return 0;
    return end - at + 1;
}

} // namespace

CXmlDocument::CXmlPrinter::CXmlPrinter(const std::string& indent, const std::string& lineBreak)
    : m_indent(indent), m_lineBreak(lineBreak) {}

void CXmlDocument::CXmlPrinter::indent() {
    for (int i = 0; i < m_depth; ++i)
        m_buffer += m_indent;
}

void CXmlDocument::CXmlPrinter::lineBreak() {
    m_buffer += m_lineBreak;
}

bool CXmlDocument::CXmlPrinter::VisitEnter(const TiXmlDocument&) {
    return true;
}

bool CXmlDocument::CXmlPrinter::VisitExit(const TiXmlDocument&) {
    return true;
}

bool CXmlDocument::CXmlPrinter::VisitEnter(const TiXmlElement& element, const TiXmlAttribute* firstAttribute) {
    indent();
    m_buffer += '<';
    m_buffer += element.Value();
    for (const TiXmlAttribute* attribute = firstAttribute; attribute; attribute = attribute->Next()) {
        m_buffer += ' ';
        attribute->Print(nullptr, 0, &m_buffer);
    }
    const TiXmlNode* first = element.FirstChild();
    if (!first) {
        m_buffer += " />";
        lineBreak();
    } else {
        m_buffer += '>';
        if (first->ToText() && element.LastChild() == first && !first->ToText()->CDATA())
            m_simpleText = true;
        else
            lineBreak();
    }
    ++m_depth;
    return true;
}

bool CXmlDocument::CXmlPrinter::VisitExit(const TiXmlElement& element) {
    --m_depth;
    if (!element.FirstChild())
        return true;
    if (m_simpleText)
        m_simpleText = false;
    else
        indent();
    m_buffer += "</";
    m_buffer += element.Value();
    m_buffer += '>';
    lineBreak();
    return true;
}

bool CXmlDocument::CXmlPrinter::Visit(const TiXmlDeclaration& declaration) {
    indent();
    declaration.Print(nullptr, 0, &m_buffer);
    lineBreak();
    return true;
}

bool CXmlDocument::CXmlPrinter::Visit(const TiXmlText& text) {
    if (text.CDATA()) {
        indent();
        m_buffer += "<![CDATA[";
        m_buffer += text.Value();
        m_buffer += "]]>";
        lineBreak();
    } else if (m_simpleText) {
        escapeSimpleText(text.ValueStr(), m_buffer);
    } else {
        indent();
        std::string escaped;
        TiXmlBase::EncodeString(text.ValueStr(), &escaped);
        m_buffer += escaped;
        lineBreak();
    }
    return true;
}

bool CXmlDocument::CXmlPrinter::Visit(const TiXmlComment& comment) {
    indent();
    m_buffer += "<!--";
    m_buffer += comment.Value();
    m_buffer += "-->";
    lineBreak();
    return true;
}

bool CXmlDocument::CXmlPrinter::Visit(const TiXmlUnknown& unknown) {
    indent();
    m_buffer += '<';
    m_buffer += unknown.Value();
    m_buffer += '>';
    lineBreak();
    return true;
}

void CXmlDocument::CXmlPrinter::escapeSimpleText(const std::string& text, std::string& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            // A finished reference stays; anything else is escaped, so no text can slip
            // markup into the file.
            if (size_t length = hexReferenceLength(text, i)) {
                out.append(text, i, length);
                i += length - 1;
            } else {
                out += "&amp;";
            }
            break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                char reference[8];
                std::snprintf(reference, sizeof reference, "&#x%02X;", unsigned(c));
                out += reference;
            } else {
                out += char(c);
            }
        }
    }
}

} // namespace tessel
