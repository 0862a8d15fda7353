#pragma once

#include <cstdint>

namespace tessel::win32 {

// Linux counts as the NT platform; the version compared is the kernel's major and minor.
bool isWindowsNT();
// The first pair on the NT platform, the second elsewhere; a pair with -1 gives false;
// else whether the system's version is at least the pair (compared as unsigned).
bool isVersionAtLeast(int32_t ntMajor, int32_t ntMinor, int32_t otherMajor, int32_t otherMinor);
// On the NT platform only: the major equals and the minor is at least the one given.
bool isNtVersion(int32_t major, int32_t minor);

// The same tests for a given platform and system version.
bool isVersionAtLeast(bool nt, uint32_t systemMajor, uint32_t systemMinor, int32_t ntMajor, int32_t ntMinor,
                      int32_t otherMajor, int32_t otherMinor);
bool isNtVersion(bool nt, uint32_t systemMajor, uint32_t systemMinor, int32_t major, int32_t minor);

} // namespace tessel::win32
