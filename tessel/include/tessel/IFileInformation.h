#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class CVersion;
class IFileTimes;

// Facts about a file that a file system gathers for display: the texts and the fixed
// version of its version resource, its size and its times. Texts the file lacks are empty.
class IFileInformation : public virtual IBase {
public:
    virtual String getCompanyName() = 0;
    virtual String getLegalCopyright() = 0;
    virtual String getLegalTrademarks() = 0;
    virtual String getOriginalFilename() = 0;
    virtual String getProductName() = 0;
    virtual String getProductVersion() = 0;
    virtual String getFileDescription() = 0;
    virtual String getInternalName() = 0;
    virtual bool hasVersion() = 0;
    // Null when the file has no version.
    virtual P<CVersion> getVersion() = 0;
    virtual int64_t getSize() = 0;
    virtual P<IFileTimes> getFileTimes() = 0;
};

} // namespace tessel
