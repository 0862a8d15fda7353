#pragma once

#include "orix2/orix2.h"
#include "orix2/utils/IDisc.h"
#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel {
class IURI;
}

namespace orix2::utils {

// A project of the library; so far the disc-image project.
class IProject : public virtual tessel::IBase {
public:
    // Gives the project its image file; false when the library refuses it.
    virtual bool setSourceImageFile(const tessel::IURI& uri) = 0;
    // The project's virtual disc typed by its components, or none.
    virtual tessel::P<IDisc> getVirtualDisc() = 0;
    virtual ORIX_HANDLE getHandle() = 0;
};

} // namespace orix2::utils
