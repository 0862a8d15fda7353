#include "tessel/gui/CImagePainter.h"

#include "tessel/CException.h"

namespace tessel::gui {

void CImagePainter::paintImage(IDraw* draw, const CRect& d, IImage* image, int32_t l, int32_t t, int32_t r, int32_t b) {
    if (!draw || !image)
        throw CInvalidArgError(draw ? u"image" : u"draw", u"CImagePainter::paintImage");
    const CSize size = image->getSize();
    const int32_t w = size.width;
    const int32_t h = size.height;
    if (w == d.width && h == d.height) {
        draw->drawImage(CPoint{d.left, d.top}, image, nullptr, true);
        return;
    }
    auto corner = [&](const CRect& part, const CPoint& at) {
        if (part.width > 0 && part.height > 0)
            draw->drawImage(at, image, &part, true);
    };
    auto stretch = [&](const CRect& part, const CRect& into) {
        if (part.width > 0 && part.height > 0 && into.width > 0 && into.height > 0)
            draw->drawScaledImage(into, image, &part, true);
    };
    const int32_t right = d.left + d.width - r;
    const int32_t bottom = d.top + d.height - b;
    corner({0, 0, l, t}, {d.left, d.top});
    corner({w - r, 0, r, t}, {right, d.top});
    corner({w - r, h - b, r, b}, {right, bottom});
    corner({0, h - b, l, b}, {d.left, bottom});
    const int32_t middleHeight = h - t - b;
    const int32_t middleWidth = w - l - r;
    stretch({0, t, l, middleHeight}, {d.left, d.top + t, l, d.height - t - b});
    stretch({w - r, t, r, middleHeight}, {right, d.top + t, r, d.height - t - b});
    stretch({l, 0, middleWidth, t}, {d.left + l, d.top, d.width - l - r, t});
    stretch({l, h - b, middleWidth, b}, {d.left + l, bottom, d.width - l - r, b});
    stretch({l, t, middleWidth, middleHeight}, {d.left + l, d.top + t, d.width - l - r, d.height - t - b});
}

} // namespace tessel::gui
