#pragma once

#include "tessel/IFileSystem.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel::imaging {

class IImagingDevice;
class IImagingEventListener;

// The portable devices of the machine and the file system of their "wpd" URIs:
// "wpd:///<object ids>#<device id>" with the root object "DEVICE" for the path "/".
// Paths hold either object ids (what the device needs) or object names (what users see).
class IImaging : public virtual IFileSystem {
public:
    // The other devices, plus the mass-storage ones when they are not hidden.
    virtual int32_t getDeviceCount() = 0;
    // Other devices first, then the mass-storage ones (reachable even while hidden);
    // none past both.
    virtual P<IImagingDevice> getDevice(int32_t position) = 0;
    // The file object of a "wpd" URI, or none.
    virtual P<IFileObject> findFileObject(const IURI& uri) = 0;
    // Owning entries hold a reference.
    virtual void addListener(IImagingEventListener* listener, bool owning) = 0;
    virtual void removeListener(IImagingEventListener* listener) = 0;
    // On: arrivals are announced once they are 500 ms old; off: pending ones go at once.
    virtual void setDelayedConnectNotification(bool delayed) = 0;
    // File objects report their URIs in name form.
    virtual bool getUseNameUris() = 0;
    virtual void setUseNameUris(bool useNames) = 0;
    // Name form to object-id form; what cannot be translated gives a copy when
    // copyWhenUntranslated, else none.
    virtual P<IURI> toObjectIdUri(const IURI& uri, bool copyWhenUntranslated) = 0;
    // Object-id form to name form, alike; an object without a name gives none unless
    // copyWhenUntranslated.
    virtual P<IURI> toNameUri(const IURI& uri, bool copyWhenUntranslated) = 0;
    virtual bool getHideMassStorage() = 0;
    virtual void setHideMassStorage(bool hide) = 0;
};

// The process-wide imaging service over the machine's MTP devices, made on the first
// request and registered with the file system manager.
P<IImaging>& getImaging();

} // namespace tessel::imaging
