#include "tessel/net/win32/CWSAStartup.h"

#include "tessel/CGlobalObjFactory.h"

namespace tessel::net::win32 {

P<CWSAStartup>& getWSAStartup() {
    static char key;
    return CGlobalObjFactory::access<CWSAStartup>(&key, &createDefault<CWSAStartup>);
}

} // namespace tessel::net::win32
