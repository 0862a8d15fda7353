#include "kilnsrc/CExceptionBase.h"

namespace kiln {

CExceptionBase::CExceptionBase(const CString& kindName, const CString& message, const CString& secondText)
    : m_kindName(kindName), m_message(message), m_secondText(secondText), m_what(ToUtf8(message)) {}

} // namespace kiln
