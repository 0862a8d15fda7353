#pragma once

#include "orix2/utils/IDisc.h"

namespace orix2::utils {

// The wrapper of a disc handle by its components: data and audio a CMixedDisc, audio a
// CAudioDisc, data a CDataDisc, neither none.
tessel::P<IDisc> wrapDisc(ORIX_HANDLE handle, const tessel::IURI* sourceUri);

} // namespace orix2::utils
