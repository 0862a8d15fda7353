#pragma once

#include "kilnsrc/CExceptionBase.h"

namespace kiln {

// The one exception of the skin manager. Kinds: 1 "NoSkinsFound", 2
// "DefaultSkinNotInstalled", 3 "XMLError", 4 "TooMuchSkinsFound", others "Unknown".
// The message is the text followed, when a detail is given, by " - " and the detail.
class CSkinManagerException : public CExceptionBase {
public:
    CSkinManagerException(int kind, const CString& text = CString(), const CString& detail = CString());
    CSkinManagerException(const CSkinManagerException& other) = default;
    CSkinManagerException& operator=(const CSkinManagerException& other) = default;
    ~CSkinManagerException() override;

    int GetKind() const { return m_kind; }
    int GetSecondValue() const { return m_secondValue; }

    static CString KindName(int kind);

private:
    int m_kind;
    int m_secondValue = 0;
};

} // namespace kiln
