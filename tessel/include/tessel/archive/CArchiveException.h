#pragma once

#include "tessel/CException.h"
#include "tessel/String.h"

namespace tessel::archive {

// A failure of an archive: its message and the id of the archive kind that raised it,
// which is also the exception's name.
class CArchiveException : public CException {
public:
    static constexpr const char16_t* ZIP_ID = u"tessel.archive.zip.exception";
    static constexpr const char16_t* ARCHIVE_ID = u"tessel.archive.exception";

    explicit CArchiveException(const String& message, const String& id = String(ZIP_ID));

    String getId() const { return getName(); }
};

} // namespace tessel::archive
