#pragma once

#include "tessel/CObject.h"
#include "tessel/CRect.h"
#include "tessel/gui/IMask.h"

#include <vector>

namespace tessel::gui {

// Turns a shape mask into rectangles that cover exactly its inside without overlapping,
// ordered by top edge, then left edge. One object per conversion; not shared.
class CMaskToRects : public CObject {
public:
    // Replaces the result by the rectangles of the mask.
    void convert(IMask* mask);
    void clear();
    int32_t getCount() const { return int32_t(m_rects.size()); }
    // The index stays below the count.
    const CRect& getRect(int32_t index) const { return m_rects[size_t(index)]; }

private:
    void columnPass(int32_t x, int32_t y, int32_t width, int32_t height);
    void rowPass(int32_t x, int32_t y, int32_t width, int32_t height);
    uint8_t at(int32_t x, int32_t y) const { return m_bytes[size_t(y) * size_t(m_stride) + size_t(x)] != 0; }

    std::vector<CRect> m_rects;
    std::vector<int32_t> m_scratch;
    const uint8_t* m_bytes = nullptr;
    int32_t m_stride = 0;
};

} // namespace tessel::gui
