#pragma once

#include "tessel/CObject.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/P.h"
#include "tessel/gui/CRGBAImage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessel::gui::format::mng {

class CMngArena;

// One decoding of a file in display order onto a canvas of its own, on a virtual clock.
// Frames that last 1 ms are passed over.
class CMNGAnimationContext : public CObject {
public:
    // Decodes up to the first frame that lasts longer than 1 ms. The block is pushed to
    // libmng without copying; the context keeps it alive.
    explicit CMNGAnimationContext(IMemoryBlock* fileBytes);
    ~CMNGAnimationContext() override;
    CMNGAnimationContext(const CMNGAnimationContext&) = delete;
    CMNGAnimationContext& operator=(const CMNGAnimationContext&) = delete;

    // Whether a further frame was reached; false once the animation has ended.
    bool nextFrame();
    // Milliseconds until the next frame; -1 when there is none.
    int64_t getFrameDelay() const;
    bool isFinished() const { return m_finished; }
    // The canvas, or none when no header was decoded.
    P<CRGBAImage> getCanvas() const { return m_canvas; }
    // Hands the canvas out; the context keeps none afterwards.
    P<CRGBAImage> takeCanvas();

private:
    struct Callbacks;

    std::unique_ptr<CMngArena> m_arena;
    void* m_handle = nullptr;
    P<IMemoryBlock> m_fileBytes;
    uint32_t m_now = 1000;
    uint32_t m_timer = 1000;
    bool m_finished = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    P<CRGBAImage> m_canvas;
    std::string m_lastError;
};

} // namespace tessel::gui::format::mng
