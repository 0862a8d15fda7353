#include "tessel/win32/OSVersionInfo.h"

#include "tessel/stringConv.h"

#include <sys/utsname.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace tessel::win32 {

namespace {

// os-release is a short file; a longer one is not read further.
constexpr size_t kMaxOsReleaseBytes = 64 * 1024;

// An os-release value: quotes removed and, inside double quotes, backslash escapes resolved.
std::string unquote(const std::string& value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
        return value;
    const bool escapes = value.front() == '"';
    std::string result;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        if (escapes && value[i] == '\\' && i + 2 < value.size())
            ++i;
        result += value[i];
    }
    return result;
}

// The value of PRETTY_NAME, else NAME, from the first readable os-release file.
std::string readDistributionName(const char* osReleasePath) {
    const char* const defaults[] = {"/etc/os-release", "/usr/lib/os-release", nullptr};
    const char* const given[] = {osReleasePath, nullptr};
    std::string prettyName;
    std::string name;
    for (const char* const* path = osReleasePath ? given : defaults; *path; ++path) {
        std::ifstream in(*path);
        if (!in)
            continue;
        std::string line;
        size_t total = 0;
        while (total < kMaxOsReleaseBytes && std::getline(in, line)) {
            total += line.size() + 1;
            if (line.rfind("PRETTY_NAME=", 0) == 0)
                prettyName = unquote(line.substr(12));
            else if (line.rfind("NAME=", 0) == 0)
                name = unquote(line.substr(5));
        }
        break;
    }
    return prettyName.empty() ? name : prettyName;
}

// The leading decimal number of the text from `pos`, moving `pos` past it and one
// separator behind it.
int32_t takeNumber(const std::string& text, size_t& pos) {
    int64_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (value < INT32_MAX)
            value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos < text.size() && text[pos] == '.')
        ++pos;
    return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

} // namespace

COSVersionInfo readOSVersionInfo(const char* osReleasePath) {
    std::string description = readDistributionName(osReleasePath);
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
    utsname names{};
    if (uname(&names) == 0) {
        const std::string release = names.release;
        size_t pos = 0;
        major = takeNumber(release, pos);
        minor = takeNumber(release, pos);
        patch = takeNumber(release, pos);
        if (!description.empty())
            description += ", ";
        description += std::string(names.sysname) + " " + release + " " + names.machine;
    }
    return COSVersionInfo(fromUTF8(description.c_str(), int32_t(description.size())), major, minor, 0, patch);
}

} // namespace tessel::win32
