#include "tessel/win32/CGUIDFactory.h"

#include "tessel/win32/CGUID.h"

namespace tessel::win32 {

P<IGUID> CGUIDFactory::createGUID() {
    return make<CGUID>();
}

P<IGUID> CGUIDFactory::parseGUID(const String& text) {
    return make<CGUID>(text);
}

} // namespace tessel::win32
