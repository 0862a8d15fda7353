#include "tessel/win32/CSignalFactory.h"

#include "tessel/win32/CSignalImpl.h"

namespace tessel::win32 {

P<ISignal> CSignalFactory::createSignal() {
    return make<CSignalImpl>();
}

} // namespace tessel::win32
