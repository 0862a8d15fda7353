#pragma once

#include <string>

namespace tessel::win32 {

// The model name the hardware database gives a device (by its sysfs path): the device's
// own ID_MODEL_FROM_DATABASE, else the database's entry for its modalias or for its
// parent's. Empty when none is known.
std::string modelNameOfDevice(const std::string& sysPath);

} // namespace tessel::win32
