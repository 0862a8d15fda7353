#pragma once

#include "minicrypt/hashlib/IHash.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace minicrypt::hashlib {

tessel::P<IHash> createMD5();

// ".vlmmediafiletmp", the extension of the base library's temporary media files.
tessel::String getMediaTempFileExtension();

} // namespace minicrypt::hashlib
