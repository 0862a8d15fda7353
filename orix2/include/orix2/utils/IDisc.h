#pragma once

#include "orix2/orix2.h"
#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {
class IFileObjectCursor;
class IURI;
} // namespace tessel

namespace orix2::utils {

// A disc of the library: the virtual disc of an image project, or a disc in a drive.
class IDisc : public virtual tessel::IBase {
public:
    virtual bool isVirtual() = 0;
    // The URI the wrapper was made with (the image file), or none.
    virtual tessel::P<tessel::IURI> getSourceUri() = 0;
    virtual ORIX_HANDLE getHandle() = 0;
};

} // namespace orix2::utils
