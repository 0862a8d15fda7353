#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IFontFactory.h"

namespace tessel::gui::win32 {

class CFontFactory : public CObject, public virtual IFontFactory {};

} // namespace tessel::gui::win32
