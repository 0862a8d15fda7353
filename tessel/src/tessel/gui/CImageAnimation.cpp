#include "tessel/gui/CImageAnimation.h"

#include "tessel/CException.h"
#include "tessel/gui/IDraw.h"

namespace tessel::gui {

CImageAnimation::CImageAnimation(IImage* image) : m_image(image) {
    if (!image)
        throw CInvalidArgError(u"image", u"CImageAnimation::CImageAnimation");
}

CSize CImageAnimation::getSize() {
    return m_image->getSize();
}

bool CImageAnimation::isOpaque() {
    return m_image->isOpaque();
}

P<IAnimationState> CImageAnimation::createState() {
    return make<CState>(this, m_image.get());
}

CImageAnimation::CState::CState(IAnimation* animation, IImage* image) : m_animation(animation), m_image(image) {}

bool CImageAnimation::CState::nextFrame() {
    if (m_advanced)
        return false;
    m_advanced = true;
    return true;
}

void CImageAnimation::CState::paint(IDraw* draw, const CPoint& position, const CRect* part, bool flag) {
    if (!draw)
        throw CInvalidArgError(u"draw", u"CImageAnimation::CState::paint");
    draw->drawImage(position, m_image, part, flag);
}

} // namespace tessel::gui
