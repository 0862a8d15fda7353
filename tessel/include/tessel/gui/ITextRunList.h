#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/gui/ITextRunIterator.h"

namespace tessel::gui {

// The consecutive runs that make up one line, each with a font of its own or none.
class ITextRunList : public virtual IBase {
public:
    virtual bool isEmpty() = 0;
    virtual P<ITextRunIterator> iterate() = 0;
};

} // namespace tessel::gui
