#include "tessel/gui/format/mng/CMNGAnimationState.h"

#include "tessel/gui/IDraw.h"

namespace tessel::gui::format::mng {

CMNGAnimationState::CMNGAnimationState(CMNGAnimation* animation)
    : m_animation(animation), m_context(animation->requestContext()) {}

P<IAnimation> CMNGAnimationState::getAnimation() {
    return m_animation;
}

void CMNGAnimationState::rewind() {
    m_context = m_animation->requestContext();
}

bool CMNGAnimationState::nextFrame() {
    return m_context->nextFrame();
}

int64_t CMNGAnimationState::getFrameDelay() {
    return m_context->getFrameDelay();
}

void CMNGAnimationState::paint(IDraw* draw, const CPoint& position, const CRect* part, bool flag) {
    P<CRGBAImage> canvas = m_context->getCanvas();
    if (draw && canvas)
        draw->drawImage(position, canvas.get(), part, flag);
}

P<IImage> CMNGAnimationState::getFrameImage() {
    return m_context->getCanvas();
}

} // namespace tessel::gui::format::mng
