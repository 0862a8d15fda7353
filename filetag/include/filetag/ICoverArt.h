#pragma once

#include "filetag/CoverArtType.h"

#include "tessel/CMimeType.h"
#include "tessel/IBase.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/P.h"

#include <cstdint>

namespace filetag {

// One picture of one tag. Unless its class says otherwise it refers to its tag's file
// object without keeping it alive, and is valid only while the tag stays open.
class ICoverArt : public virtual tessel::IBase {
public:
    // The stored picture needed a repair when this object was made (its MIME text, or for
    // ID3 its JPEG start).
    virtual bool isRepaired() = 0;
    // The stored MIME text parsed; the MIME type's error when it is none.
    virtual tessel::CMimeType getMimeType() = 0;
    virtual void setMimeType(const tessel::CMimeType& mimeType) = 0;
    virtual CoverArtType getType() = 0;
    virtual void setType(CoverArtType type) = 0;
    // A new block with a copy of the picture bytes; none without bytes.
    virtual tessel::P<tessel::IMemoryBlock> getData() = 0;
    // Copies the block's bytes; the caller keeps the block.
    virtual void setData(tessel::IMemoryBlock& data) = 0;
    virtual uint32_t getSize() = 0;
};

} // namespace filetag
