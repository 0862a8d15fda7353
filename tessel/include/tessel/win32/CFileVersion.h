#pragma once

#include "tessel/CVersion.h"

#include <cstdint>

namespace tessel::win32 {

// A file's fixed version record: the four parts as the high and low words of each value.
struct SFixedFileVersion {
    uint32_t fileVersionMS = 0;
    uint32_t fileVersionLS = 0;
};

// The version number of a file.
class CFileVersion : public CVersion {
public:
    explicit CFileVersion(const SFixedFileVersion& record)
        : CVersion(int32_t(record.fileVersionMS >> 16), int32_t(record.fileVersionMS & 0xFFFF),
                   int32_t(record.fileVersionLS >> 16), int32_t(record.fileVersionLS & 0xFFFF)) {}
    CFileVersion(uint16_t major, uint16_t minor, uint16_t release, uint16_t build)
        : CVersion(major, minor, release, build) {}
};

} // namespace tessel::win32
