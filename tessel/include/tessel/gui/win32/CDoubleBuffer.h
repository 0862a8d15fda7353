#pragma once

#include "tessel/gui/win32/CDIBDraw.h"

namespace tessel::gui::win32 {

// An off-screen surface that a window paints into instead of its paint context, then
// copies onto it in one go. The window system lends it for one painting and keeps up to
// three for reuse; a buffer never grows.
class CDoubleBuffer : public CDIBDraw {
public:
    explicit CDoubleBuffer(const CSize& capacity);

    // Readies the buffer for painting the target's clip rectangle at the target's
    // coordinates; an empty clip stands for (0, 0) and the fallback size. The area is
    // limited to the capacity. The buffer takes the target's font, colour and opacity.
    void prepare(IDraw* target, const CSize& fallback);
    // Back to the state after construction, pixels opaque black.
    void reset();
    // Paints what was drawn onto the target, at the area's place.
    void flushTo(IDraw* target);
    CSize getCapacity() const { return m_capacity; }
    // The target's rectangle that the current painting covers.
    CRect getArea() const { return m_area; }

private:
    void clear();

    CSize m_capacity;
    P<IDrawState> m_startState;
    CRect m_area;
};

} // namespace tessel::gui::win32
