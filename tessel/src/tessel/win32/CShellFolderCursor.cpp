#include "tessel/win32/CShellFolderCursor.h"

#include "tessel/CURIError.h"
#include "tessel/IURI.h"
#include "tessel/win32/shellIdUri.h"

namespace tessel::win32 {

CShellFolderCursor::CShellFolderCursor(const IURI& uri) {
    if (uri.isScheme(u"shellid"))
        parseShellIdUri(uri);
    throw CURITypeNotSupportedError(&uri);
}

bool CShellFolderCursor::next() {
    return false;
}

P<IFileObjectCursor> CShellFolderCursor::getChildren() {
    P<IURI> uri = getURI();
    if (!uri)
        throw CURITypeNotSupportedError();
    return make<CShellFolderCursor>(*uri);
}

} // namespace tessel::win32
