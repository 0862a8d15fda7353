#include "tessel/gui/CMaskToRects.h"

#include <algorithm>

namespace tessel::gui {

void CMaskToRects::clear() {
    m_rects.clear();
}

void CMaskToRects::convert(IMask* mask) {
    const CSize size = mask->getSize();
    m_rects.clear();
    m_rects.reserve(10);
    m_bytes = mask->getBytes();
    m_stride = size.width;
    m_scratch.assign(size_t(std::max(std::max(size.width, size.height), 0)), 0);
    if (size.width > 0 && size.height > 0)
        columnPass(0, 0, size.width, size.height);
    m_scratch = std::vector<int32_t>();
    m_bytes = nullptr;
    std::sort(m_rects.begin(), m_rects.end(),
              [](const CRect& a, const CRect& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
}

// Columns that are all clear are skipped, runs of all-set columns become one rectangle,
// and a band of identical mixed columns is split by rows, which are then uniform.
void CMaskToRects::columnPass(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t right = x + width;
    int32_t column = x;
    while (column < right) {
        bool allClear = true, allSet = true;
        for (int32_t row = 0; row < height; ++row) {
            m_scratch[size_t(row)] = at(column, y + row);
            (m_scratch[size_t(row)] ? allClear : allSet) = false;
        }
        const int32_t start = column++;
        if (allClear || allSet) {
            const bool set = !allClear;
            for (; column < right; ++column) {
                bool same = true;
                for (int32_t row = 0; row < height && same; ++row)
                    same = at(column, y + row) == uint8_t(set);
                if (!same)
                    break;
            }
            if (set)
                m_rects.push_back(CRect{start, y, column - start, height});
            continue;
        }
        for (; column < right; ++column) {
            bool same = true;
            for (int32_t row = 0; row < height && same; ++row)
                same = at(column, y + row) == m_scratch[size_t(row)];
            if (!same)
                break;
        }
        rowPass(start, y, column - start, height);
    }
}

void CMaskToRects::rowPass(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t bottom = y + height;
    int32_t row = y;
    while (row < bottom) {
        bool allClear = true, allSet = true;
        for (int32_t column = 0; column < width; ++column) {
            m_scratch[size_t(column)] = at(x + column, row);
            (m_scratch[size_t(column)] ? allClear : allSet) = false;
        }
        const int32_t start = row++;
        if (allClear || allSet) {
            const bool set = !allClear;
            for (; row < bottom; ++row) {
                bool same = true;
                for (int32_t column = 0; column < width && same; ++column)
                    same = at(x + column, row) == uint8_t(set);
                if (!same)
                    break;
            }
            if (set)
                m_rects.push_back(CRect{x, start, width, row - start});
            continue;
        }
        for (; row < bottom; ++row) {
            bool same = true;
            for (int32_t column = 0; column < width && same; ++column)
                same = at(x + column, row) == m_scratch[size_t(column)];
            if (!same)
                break;
        }
        columnPass(x, start, width, row - start);
    }
}

} // namespace tessel::gui
