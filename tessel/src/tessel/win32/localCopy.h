#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tessel::win32 {

// Told (bytes copied, file size) before the first chunk and after each; false stops.
using CopyProgress = std::function<bool(int64_t done, int64_t total)>;

constexpr int kCopyCancelled = -1;

// Copies a local file's data into a new temporary file in the destination's folder,
// gives it the source's mode and modification time and renames it over the destination
// (with `overwrite` false only when there is none yet). A failed or stopped copy leaves
// the destination as it was and no temporary file. 0 when done, kCopyCancelled when the
// progress function stopped it, else the errno of the failure.
int copyLocalFile(const std::string& source, const std::string& destination, bool overwrite,
                  const CopyProgress& progress);

} // namespace tessel::win32
