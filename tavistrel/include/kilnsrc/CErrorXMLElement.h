#pragma once

#include "kilnsrc/kilnText.h"

namespace kiln {

// The report's error element of an exception: which class failed in which component,
// the kind of failure and the message.
class CErrorXMLElement {
public:
    CErrorXMLElement() = default;
    CErrorXMLElement(const CString& className, const CString& component, const CString& typeName,
                     const CString& message);

    const CString& GetClassName() const { return m_className; }
    const CString& GetComponent() const { return m_component; }
    const CString& GetTypeName() const { return m_typeName; }
    const CString& GetMessage() const { return m_message; }
    // <error class="..." component="..." type="...">message</error>
    CString ToXml() const;

private:
    CString m_className;
    CString m_component;
    CString m_typeName;
    CString m_message;
};

} // namespace kiln
