#pragma once

#include "tessel/P.h"
#include "tessel/gui/IDraw.h"
#include "tessel/gui/IImage.h"

namespace tessel::gui {

// A drawing surface whose pixels are a picture.
class IImageDraw : public virtual IDraw {
public:
    // The surface's pixels; drawing changes what the picture shows.
    virtual P<IImage> getSurfaceImage() = 0;
};

} // namespace tessel::gui
