#pragma once

#include "tessel/CObject.h"

#include <wx/bitmap.h>
#include <wx/graphics.h>

class wxDC;

namespace graphics {

class IEffectDC;

// The graphics context of an effect DC, carrying its mask mode into bitmap and text
// drawing: in mask mode bitmaps become white silhouettes with their transparency.
class TEffectGraphicsContext : public tessel::CObject {
public:
    TEffectGraphicsContext(wxGraphicsContext* context, IEffectDC* dc, bool maskMode);

    virtual void DrawBitmap(const wxBitmap& bitmap, double x, double y, double width, double height);
    virtual wxGraphicsMatrix CreateMatrix(double a, double b, double c, double d, double tx, double ty);
    virtual wxGraphicsMatrix GetTransform();
    virtual void PushState();
    virtual void PopState();
    virtual void SetTransform(const wxGraphicsMatrix& matrix);
    // The cairo context.
    virtual void* GetNativeContext();
    virtual void Clip(double x, double y, double width, double height);
    virtual void ResetClip();

    // Text is always drawn opaque; in mask mode its grey is the colour's alpha.
    void SetFont(const wxFont& font, const wxColour& colour);

    wxGraphicsContext* graphicsContext;
    IEffectDC* dc;
    bool maskMode;
};

} // namespace graphics
