#pragma once

#include "tessel/CVersion.h"

namespace tessel::win32 {

// The running system's version: the kernel's major and minor number, 0 and its patch level
// as the build, described by the distribution's PRETTY_NAME from os-release together with
// the kernel release and machine. `osReleasePath` none reads /etc/os-release, then
// /usr/lib/os-release. Never fails: what cannot be read stays 0 or is left out of the text.
COSVersionInfo readOSVersionInfo(const char* osReleasePath = nullptr);

} // namespace tessel::win32
