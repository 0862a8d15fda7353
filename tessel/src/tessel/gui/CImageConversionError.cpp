#include "tessel/gui/CImageConversionError.h"

#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"

namespace tessel::gui {

CImageConversionError::CImageConversionError(const String& details) {
    if (details->isNull() || details->isEmpty()) {
        setMessage(localize(u"tessel.gui.CImageConversionError.Desc.NoDetails", u"Error converting image data."));
    } else {
        const String text = localize(u"tessel.gui.CImageConversionError.Desc", u"Error converting image data (%DETAILS%).");
        setMessage(text->replace(String(u"%DETAILS%"), details));
    }
}

} // namespace tessel::gui
