#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IAnimation.h"

namespace tessel::gui {

// A still picture seen as an animation of one frame that never times out.
class CImageAnimation : public CObject, public virtual IAnimation {
public:
    class CState : public CObject, public virtual IAnimationState {
    public:
        CState(IAnimation* animation, IImage* image);

        P<IAnimation> getAnimation() override { return m_animation; }
        void rewind() override { m_advanced = false; }
        // True once after creation or rewind.
        bool nextFrame() override;
        int64_t getFrameDelay() override { return -1; }
        void paint(IDraw* draw, const CPoint& position, const CRect* part, bool flag) override;
        P<IImage> getFrameImage() override { return m_image; }

    private:
        P<IAnimation> m_animation;
        P<IImage> m_image;
        bool m_advanced = false;
    };

    explicit CImageAnimation(IImage* image);

    CSize getSize() override;
    bool isOpaque() override;
    P<IAnimationState> createState() override;

    IImage* getImage() const { return m_image; }

private:
    P<IImage> m_image;
};

} // namespace tessel::gui
