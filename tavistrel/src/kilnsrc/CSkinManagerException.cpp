#include "kilnsrc/CSkinManagerException.h"

namespace kiln {

namespace {

CString messageOf(const CString& text, const CString& detail) {
    return detail.empty() ? text : text + u" - " + detail;
}

} // namespace

CSkinManagerException::CSkinManagerException(int kind, const CString& text, const CString& detail)
    : CExceptionBase(KindName(kind), messageOf(text, detail)), m_kind(kind) {
    SetErrorElement(CErrorXMLElement(u"CSkinManagerException", u"skinmanager", KindName(kind), GetMessage()));
}

CSkinManagerException::~CSkinManagerException() = default;

CString CSkinManagerException::KindName(int kind) {
    switch (kind) {
    case 1:
        return u"NoSkinsFound";
    case 2:
        return u"DefaultSkinNotInstalled";
    case 3:
        return u"XMLError";
    case 4:
        return u"TooMuchSkinsFound";
    default:
        return u"Unknown";
    }
}

} // namespace kiln
