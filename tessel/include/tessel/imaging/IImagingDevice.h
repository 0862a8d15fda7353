#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace tessel {
class IFileSystemVolume;
class IURI;
} // namespace tessel

namespace tessel::imaging {

// A camera, phone or media player reached through the imaging service.
class IImagingDevice : public virtual IBase {
public:
    virtual bool isAvailable() = 0;
    virtual String getId() = 0;
    virtual String getManufacturer() = 0;
    virtual String getName() = 0;
    virtual String getDescription() = 0;
    // "wpd:///#<device id>".
    virtual P<IURI> getRootUri() = 0;
    virtual P<IFileSystemVolume> getVolume() = 0;
};

} // namespace tessel::imaging
