#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel::gui {

// Makes the fonts the window model draws with.
class IFontFactory : public virtual IBase {};

} // namespace tessel::gui

namespace tessel {

P<gui::IFontFactory>& getFontFactory();

} // namespace tessel
