#include "platformFacts.h"

#include <libudev.h>
#include <sys/resource.h>
#include <sys/utsname.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tessel::win32 {

namespace {

// The value of NAME=value in a shell-style file, quotes and backslash escapes taken off.
bool readAssignment(const std::string& line, const std::string& name, std::string& value) {
    if (line.compare(0, name.size() + 1, name + "=") != 0)
        return false;
    value.clear();
    char quote = 0;
    for (size_t at = name.size() + 1; at < line.size(); ++at) {
        const char c = line[at];
        if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (quote != 0 && c == quote) {
            quote = 0;
        } else if (c == '\\' && quote != '\'' && at + 1 < line.size()) {
            value += line[++at];
        } else if (quote == 0 && (c == ' ' || c == '\t' || c == '#')) {
            break;
        } else {
            value += c;
        }
    }
    return true;
}

std::string assignmentOfFile(const std::string& path, const std::string& name) {
    std::ifstream file(path);
    std::string line;
    std::string value;
    std::string found;
    while (std::getline(file, line)) {
        if (readAssignment(line, name, value))
            found = value;
    }
    return found;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A "Name: <n> kB" line of a /proc status file, in bytes; 0 when missing.
uint64_t kilobytesOf(const std::string& text, const std::string& name) {
    const size_t at = text.find("\n" + name + ":");
    const size_t start = text.compare(0, name.size() + 1, name + ":") == 0 ? 0 : at;
    if (start == std::string::npos)
        return 0;
    size_t digits = text.find_first_of("0123456789", start + name.size() + 1);
    if (digits == std::string::npos)
        return 0;
    uint64_t value = 0;
    std::from_chars(text.data() + digits, text.data() + text.size(), value);
    return value * 1024;
}

} // namespace

std::string describeOS(const std::string& osRelease, const std::string& release, const std::string& machine) {
    std::istringstream lines(osRelease);
    std::string line;
    std::string value;
    std::string name;
    while (std::getline(lines, line)) {
        if (readAssignment(line, "PRETTY_NAME", value))
            name = value;
    }
    std::string text = name.empty() ? std::string("Linux") : name;
    text += " (kernel " + release + ")";
    if (machine == "x86_64")
        text += ", 64-bit";
    else if (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0)
        text += ", 32-bit";
    return text;
}

std::string runningOSDescription() {
    std::string osRelease = readFile("/etc/os-release");
    if (osRelease.empty())
        osRelease = readFile("/usr/lib/os-release");
    utsname names{};
    if (uname(&names) != 0)
        return describeOS(osRelease, std::string(), std::string());
    return describeOS(osRelease, names.release, names.machine);
}

std::string kernelRelease() {
    utsname names{};
    return uname(&names) == 0 ? std::string(names.release) : std::string();
}

void parseKernelRelease(const std::string& release, int32_t& major, int32_t& minor, int32_t& patch) {
    int32_t* parts[] = {&major, &minor, &patch};
    const char* at = release.data();
    const char* end = at + release.size();
    for (int32_t* part : parts) {
        *part = 0;
        auto [next, error] = std::from_chars(at, end, *part);
        if (error != std::errc()) {
            *part = 0;
            at = end;
            continue;
        }
        at = (next < end && *next == '.') ? next + 1 : end;
    }
}

std::string languageOfLocale(const std::string& locale) {
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return "en-US";
    for (char& c : name) {
        if (c == '_')
            c = '-';
    }
    return name;
}

std::string userLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(variable);
        if (value && *value)
            return value;
    }
    return std::string();
}

std::string localeOfFile(const std::string& path) {
    return assignmentOfFile(path, "LANG");
}

SMemoryStatus readMemoryStatus() {
    SMemoryStatus status;
    const std::string meminfo = readFile("/proc/meminfo");
    status.totalPhysical = kilobytesOf(meminfo, "MemTotal");
    status.availablePhysical = kilobytesOf(meminfo, "MemAvailable");
    // Without a limit a process may use the whole user half of the 48-bit address space.
    status.totalVirtual = uint64_t(1) << 47;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < status.totalVirtual)
        status.totalVirtual = limit.rlim_cur;
    const uint64_t used = kilobytesOf(readFile("/proc/self/status"), "VmSize");
    status.availableVirtual = used < status.totalVirtual ? status.totalVirtual - used : 0;
    return status;
}

bool hasTouchScreen() {
    udev* context = udev_new();
    if (!context)
        return false;
    bool found = false;
    if (udev_enumerate* enumerate = udev_enumerate_new(context)) {
        udev_enumerate_add_match_subsystem(enumerate, "input");
        udev_enumerate_add_match_property(enumerate, "ID_INPUT_TOUCHSCREEN", "1");
        found = udev_enumerate_scan_devices(enumerate) >= 0 && udev_enumerate_get_list_entry(enumerate) != nullptr;
        udev_enumerate_unref(enumerate);
    }
    udev_unref(context);
    return found;
}

} // namespace tessel::win32
