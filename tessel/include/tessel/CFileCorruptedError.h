#pragma once

#include "tessel/CURIError.h"

namespace tessel {

// A file or stream whose content contradicts its own format: "The file '<file>' is
// corrupted." naming the file by the system's display text, or "The file is corrupted."
// without a URI.
class CFileCorruptedError : public CFileError {
public:
    explicit CFileCorruptedError(const IURI* uri = nullptr);
};

} // namespace tessel
