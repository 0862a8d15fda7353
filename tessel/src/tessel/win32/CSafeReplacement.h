#pragma once

#include "tessel/IURI.h"
#include "tessel/P.h"

#include <string>

namespace tessel::win32 {

// Where a whole file is written before it replaces the destination. For a local
// destination that is a new temporary file in the same folder, made with O_EXCL and
// O_NOFOLLOW, renamed over the destination by `commit` and removed otherwise. Other
// destinations are written in place.
class CSafeReplacement {
public:
    explicit CSafeReplacement(const IURI& destination);
    ~CSafeReplacement();
    CSafeReplacement(const CSafeReplacement&) = delete;
    CSafeReplacement& operator=(const CSafeReplacement&) = delete;

    const IURI& getWriteURI() const { return *m_writeURI; }
    bool writesInPlace() const { return m_temporary.empty(); }
    // Puts the written file in place; false when `replace` is false and the destination
    // exists by now. Other failures raise CFileError.
    bool commit(bool replace);

private:
    P<IURI> m_destinationURI;
    P<IURI> m_writeURI;
    std::string m_destination;
    std::string m_temporary;
};

} // namespace tessel::win32
