#include "tessel/win32/osVersionTests.h"

#include "tessel/win32/OSVersionInfo.h"

namespace tessel::win32 {

namespace {

void systemVersion(uint32_t& major, uint32_t& minor) {
    const COSVersionInfo version = readOSVersionInfo();
    major = uint32_t(version.getMajor());
    minor = uint32_t(version.getMinor());
}

} // namespace

bool isWindowsNT() {
    return true;
}

bool isVersionAtLeast(bool nt, uint32_t systemMajor, uint32_t systemMinor, int32_t ntMajor, int32_t ntMinor,
                      int32_t otherMajor, int32_t otherMinor) {
    const int32_t major = nt ? ntMajor : otherMajor;
    const int32_t minor = nt ? ntMinor : otherMinor;
    if (major == -1 || minor == -1)
        return false;
    return systemMajor > uint32_t(major) || (systemMajor == uint32_t(major) && systemMinor >= uint32_t(minor));
}

bool isNtVersion(bool nt, uint32_t systemMajor, uint32_t systemMinor, int32_t major, int32_t minor) {
    if (!nt || major == -1 || minor == -1)
        return false;
    return systemMajor == uint32_t(major) && systemMinor >= uint32_t(minor);
}

bool isVersionAtLeast(int32_t ntMajor, int32_t ntMinor, int32_t otherMajor, int32_t otherMinor) {
    uint32_t major = 0;
    uint32_t minor = 0;
    systemVersion(major, minor);
    return isVersionAtLeast(isWindowsNT(), major, minor, ntMajor, ntMinor, otherMajor, otherMinor);
}

bool isNtVersion(int32_t major, int32_t minor) {
    uint32_t systemMajor = 0;
    uint32_t systemMinor = 0;
    systemVersion(systemMajor, systemMinor);
    return isNtVersion(isWindowsNT(), systemMajor, systemMinor, major, minor);
}

} // namespace tessel::win32
