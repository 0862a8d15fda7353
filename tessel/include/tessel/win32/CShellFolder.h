#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"
#include "tessel/win32/CItemIDList.h"

namespace tessel::win32 {

// A shell folder bound to its absolute id list. Binding needs the shell namespace, which
// Linux does not have: making one raises CURITypeNotSupportedError for the list's
// "shellid" URI.
class CShellFolder : public CObject {
public:
    explicit CShellFolder(const CItemIDList& list);

    P<CItemIDList> getIdList() const { return m_list.clone(); }

private:
    CItemIDList m_list;
};

} // namespace tessel::win32
