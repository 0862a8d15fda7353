#pragma once

#include "tessel/P.h"
#include "tessel/gui/IAnimationLoader.h"

namespace tessel::gui {

// Holds the animation loaders of the process.
class IAnimationManager : public virtual IBase {
public:
    // The manager keeps a reference to the loader.
    virtual void addLoader(IAnimationLoader* loader) = 0;
};

} // namespace tessel::gui

namespace tessel {

P<gui::IAnimationManager>& getAnimationManager();

} // namespace tessel
