#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IAnimation.h"
#include "tessel/gui/format/mng/CMNGAnimation.h"
#include "tessel/gui/format/mng/CMNGAnimationContext.h"

namespace tessel::gui::format::mng {

// A playing position of an MNG animation; time is virtual: the caller waits the frame
// delay and asks for the next frame.
class CMNGAnimationState : public CObject, public virtual IAnimationState {
public:
    explicit CMNGAnimationState(CMNGAnimation* animation);

    P<IAnimation> getAnimation() override;
    void rewind() override;
    bool nextFrame() override;
    int64_t getFrameDelay() override;
    void paint(IDraw* draw, const CPoint& position, const CRect* part, bool flag) override;
    P<IImage> getFrameImage() override;

    CMNGAnimationContext* getContext() const { return m_context.get(); }

private:
    P<CMNGAnimation> m_animation;
    P<CMNGAnimationContext> m_context;
};

} // namespace tessel::gui::format::mng
