#pragma once

#include "tessel/CXmlDocument.h"

#include <string>
#include <tinyxml.h>

namespace tessel {

// TinyXML's printer with one change: an element whose only child is one text that is
// not CDATA gets that text on its own line in the document's escaping (control
// characters other than tab, line feed and carriage return as "&#xNN;", quotes, "<",
// ">", and "&" unless it starts a complete hexadecimal reference).
class CXmlDocument::CXmlPrinter : public TiXmlVisitor {
public:
    CXmlPrinter(const std::string& indent, const std::string& lineBreak);

    bool VisitEnter(const TiXmlDocument& document) override;
    bool VisitExit(const TiXmlDocument& document) override;
    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* firstAttribute) override;
    bool VisitExit(const TiXmlElement& element) override;
    bool Visit(const TiXmlDeclaration& declaration) override;
    bool Visit(const TiXmlText& text) override;
    bool Visit(const TiXmlComment& comment) override;
    bool Visit(const TiXmlUnknown& unknown) override;

    const std::string& getText() const { return m_buffer; }

    static void escapeSimpleText(const std::string& text, std::string& out);

private:
    void indent();
    void lineBreak();

    int m_depth = 0;
    bool m_simpleText = false;
    std::string m_buffer;
    std::string m_indent;
    std::string m_lineBreak;
};

} // namespace tessel
