#include "tessel/win32/CHelpManager.h"

#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/win32/CChmHelp.h"

namespace tessel::win32 {

P<IHelp> CHelpManager::createHelp(const IURI& uri) {
    if (uri.getExtension().foldCase() == String(u".chm"))
        return make<CChmHelp>(uri);
    return nullptr;
}

} // namespace tessel::win32
