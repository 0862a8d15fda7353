#include "tessel/gui/win32/CDoubleBuffer.h"

#include <algorithm>

namespace tessel::gui::win32 {

CDoubleBuffer::CDoubleBuffer(const CSize& capacity)
    : CDIBDraw(capacity.width, capacity.height), m_capacity(capacity) {
    m_startState = saveState();
    getImage()->setOpaque(true);
}

void CDoubleBuffer::clear() {
    restoreState(m_startState.get());
    m_area = {};
    P<IRGBAImage> image = getImage();
    image->fill(0, 1.0);
    image->setOpaque(true);
}

void CDoubleBuffer::reset() {
    clear();
}

void CDoubleBuffer::prepare(IDraw* target, const CSize& fallback) {
    clear();
    CRect area = target->getClip();
    if (area.width < 1 || area.height < 1)
        area = {0, 0, fallback.width, fallback.height};
    area.width = std::min(area.width, m_capacity.width);
    area.height = std::min(area.height, m_capacity.height);
    m_area = area;
    pushClip({0, 0, area.width, area.height});
    translateOrigin({-area.left, -area.top});
    setFont(target->getFont().get());
    setColor(target->getColor());
    setOpacity(target->getOpacity());
}

void CDoubleBuffer::flushTo(IDraw* target) {
    flush();
    const CRect source{0, 0, m_area.width, m_area.height};
    P<IRGBAImage> image = getImage();
    target->drawImage({m_area.left, m_area.top}, image.get(), &source, false);
}

} // namespace tessel::gui::win32
