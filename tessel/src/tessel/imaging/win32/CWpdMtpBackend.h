#pragma once

#include "tessel/imaging/win32/IWpdBackend.h"

#include <string>

struct udev;
struct udev_device;

namespace tessel::imaging::win32 {

// The machine's MTP devices through libmtp. Object ids are decimal MTP handles; the
// storages are the children of "DEVICE". A device stays open from its first use until
// the device list no longer holds it; libmtp is used under one lock.
P<IWpdBackend> createMtpBackend();

// The WPD-shaped id of a udev USB device (vendor, product and serial from its udev
// properties, else its sysfs attributes); empty when it has no vendor and product.
std::u16string makeUdevDeviceId(udev_device* device);

} // namespace tessel::imaging::win32
