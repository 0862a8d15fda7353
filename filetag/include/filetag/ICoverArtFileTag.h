#pragma once

#include "filetag/CoverArtType.h"
#include "filetag/ICoverArt.h"
#include "filetag/IFileTag.h"

#include "tessel/CMimeType.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IMemoryManager.h"
#include "tessel/IURI.h"
#include "tessel/P.h"

namespace filetag {

// A tag that holds cover pictures, addressed by index in stored order.
class ICoverArtFileTag : public virtual IFileTag, public virtual tessel::IBase {
public:
    // Allocates the picture blocks made from now on; null: plain blocks.
    virtual void setMemoryManager(tessel::IMemoryManager* manager) = 0;
    virtual int getCoverArtCount() = 0;
    // A new picture object; none outside 0 to count - 1.
    virtual tessel::P<ICoverArt> getCoverArt(int index) = 0;
    // Appends a picture made from a copy of the block's bytes.
    virtual void addCoverArt(tessel::IMemoryBlock& data, const tessel::CMimeType& mimeType, CoverArtType type) = 0;
    // The whole file, its MIME type from its extension. A file that cannot be read and an
    // extension of no known MIME type raise their errors and add nothing.
    virtual void addCoverArtFromFile(const tessel::IURI& uri, CoverArtType type) = 0;
    virtual void removeCoverArt(int index) = 0;
};

} // namespace filetag
