#pragma once

#include "tessel/CObject.h"
#include "tessel/CRect.h"
#include "tessel/gui/IDraw.h"

namespace tessel::gui {

// Stretches a picture into a rectangle while its borders keep their size (nine-slice).
class CImagePainter : public CObject {
public:
    // Insets in source pixels. Corners are drawn unscaled, edges and centre stretched;
    // into a rectangle of the picture's own size the picture is drawn once.
    void paintImage(IDraw* draw, const CRect& destination, IImage* image, int32_t left, int32_t top, int32_t right,
                    int32_t bottom);
};

} // namespace tessel::gui
