#pragma once

#include "kilnsrc/CErrorXMLElement.h"
#include "kilnsrc/kilnText.h"

#include <exception>
#include <string>

namespace kiln {

// The main program's exception base: a kind name, a message, a second text and the
// error element that the report log receives.
class CExceptionBase : public std::exception {
public:
    CExceptionBase() = default;
    CExceptionBase(const CString& kindName, const CString& message, const CString& secondText = CString());
    CExceptionBase(const CExceptionBase& other) = default;
    CExceptionBase& operator=(const CExceptionBase& other) = default;
    ~CExceptionBase() override = default;

    // The message in UTF-8.
    const char* what() const noexcept override { return m_what.c_str(); }
    virtual const CString& GetKindName() const { return m_kindName; }
    virtual const CString& GetMessage() const { return m_message; }
    virtual const CString& GetSecondText() const { return m_secondText; }
    virtual const CErrorXMLElement& GetErrorElement() const { return m_errorElement; }

protected:
    void SetErrorElement(const CErrorXMLElement& element) { m_errorElement = element; }

private:
    CString m_kindName;
    CString m_message;
    CString m_secondText;
    CErrorXMLElement m_errorElement;
    std::string m_what;
};

} // namespace kiln
