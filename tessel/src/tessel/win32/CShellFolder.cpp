#include "tessel/win32/CShellFolder.h"

#include "tessel/CURIError.h"
#include "tessel/IURI.h"
#include "tessel/win32/shellIdUri.h"

namespace tessel::win32 {

CShellFolder::CShellFolder(const CItemIDList& list) : m_list(list) {
    P<IURI> uri = makeShellIdUri(m_list, true);
    throw CURITypeNotSupportedError(uri.get());
}

} // namespace tessel::win32
