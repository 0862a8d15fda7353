#pragma once

#include "tessel/CRect.h"
#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/gui/CSize.h"
#include "tessel/gui/IImage.h"

#include <cstdint>

namespace tessel::gui {

class IAnimationState;
class IDraw;

// A picture that may change over time.
class IAnimation : public virtual IBase {
public:
    virtual CSize getSize() = 0;
    virtual bool isOpaque() = 0;
    // A new playing position, at the first frame.
    virtual P<IAnimationState> createState() = 0;
};

// One playing position of an animation.
class IAnimationState : public virtual IBase {
public:
    virtual P<IAnimation> getAnimation() = 0;
    virtual void rewind() = 0;
    // Whether a new frame was reached.
    virtual bool nextFrame() = 0;
    // Milliseconds the current frame stays; -1 for ever.
    virtual int64_t getFrameDelay() = 0;
    // Draws the current frame (or the part of it) with its top-left corner at the position.
    virtual void paint(IDraw* draw, const CPoint& position, const CRect* part, bool flag) = 0;
    virtual P<IImage> getFrameImage() = 0;
};

} // namespace tessel::gui
