#pragma once

#include "tessel/CObject.h"
#include "tessel/IInStream.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/gui/IAnimation.h"
#include "tessel/gui/format/mng/CMNGAnimationContext.h"

namespace tessel::gui::format::mng {

// A PNG, JNG or MNG file held in memory. A still image is decoded once and shared by all
// states; the states of an animated file each decode it from its first frame.
class CMNGAnimation : public CObject, public virtual IAnimation {
public:
    // Reads the whole stream; false when libmng recognises no header in it. A header
    // beyond the image bound raises CError.
    bool load(IInStream* stream);

    CSize getSize() override;
    bool isOpaque() override { return false; }
    P<IAnimationState> createState() override;

    // The context a new or rewound state plays.
    P<CMNGAnimationContext> requestContext();

private:
    struct Callbacks;

    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_headerWidth = 0;
    uint32_t m_headerHeight = 0;
    int64_t m_readOffset = 0;
    P<IMemoryBlock> m_fileBytes;
    bool m_firstContextPending = true;
    P<CMNGAnimationContext> m_sharedContext;
};

} // namespace tessel::gui::format::mng
