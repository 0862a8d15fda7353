#pragma once

#include "tessel/CFileTimes.h"

namespace tessel {
class IURI;
}

namespace tessel::win32 {

// The times of a local file as `statx` reads them, with dates in local time. A file
// that cannot be read (missing, a folder, held exclusively by another program) gives
// three zero times; nothing is raised for the file.
class CFileTimes : public tessel::CFileTimes {
public:
    explicit CFileTimes(const tessel::IURI& uri);
};

} // namespace tessel::win32
