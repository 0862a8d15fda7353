#include "kilnsrc/CErrorXMLElement.h"

namespace kiln {

namespace {

CString escaped(const CString& text) {
    CString out;
    for (char16_t c : text) {
        switch (c) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

CErrorXMLElement::CErrorXMLElement(const CString& className, const CString& component, const CString& typeName,
                                   const CString& message)
    : m_className(className), m_component(component), m_typeName(typeName), m_message(message) {}

CString CErrorXMLElement::ToXml() const {
    return u"<error class=\"" + escaped(m_className) + u"\" component=\"" + escaped(m_component) + u"\" type=\"" +
           escaped(m_typeName) + u"\">" + escaped(m_message) + u"</error>";
}

} // namespace kiln
