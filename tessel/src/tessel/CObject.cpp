#include "tessel/CObject.h"

namespace tessel {

bool CObject::queryDelegate(const std::type_info&, IBase*&, SDelegateChain*&) {
    return true;
}

} // namespace tessel
