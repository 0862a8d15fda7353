#pragma once

#include <cstdint>
#include <string>

namespace tessel::win32 {

// Byte counts, in the order the system service hands them out.
struct SMemoryStatus {
    uint64_t totalVirtual = 0;
    uint64_t availableVirtual = 0;
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
};

// "<PRETTY_NAME> (kernel <release>), 64-bit" from the text of an os-release file ("Linux"
// without a name), the kernel release and the machine name of uname.
std::string describeOS(const std::string& osRelease, const std::string& kernelRelease, const std::string& machine);
// The same for the running system.
std::string runningOSDescription();
// The leading numbers of a kernel release such as "6.1.0-18-amd64"; missing ones are 0.
void parseKernelRelease(const std::string& release, int32_t& major, int32_t& minor, int32_t& patch);
std::string kernelRelease();

// "en_US.UTF-8" -> "en-US", "de_DE@euro" -> "de-DE"; C, POSIX and nothing -> "en-US".
std::string languageOfLocale(const std::string& locale);
// LC_ALL, LC_MESSAGES and LANG in turn; empty when none is set.
std::string userLocale();
// LANG of a file such as /etc/default/locale; empty when it sets none.
std::string localeOfFile(const std::string& path);

SMemoryStatus readMemoryStatus();

// Whether udev knows an input device marked as a touch screen.
bool hasTouchScreen();

} // namespace tessel::win32
