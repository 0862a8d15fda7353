#pragma once

#include "tessel/P.h"
#include "tessel/gui/IAnimationLoader.h"

namespace tessel::gui {

// Holds the animation loaders of the process and is itself an animation loader.
class IAnimationManager : public virtual IAnimationLoader {
public:
    // The manager keeps a reference to the loader.
    virtual void addLoader(IAnimationLoader* loader) = 0;
    // Removes the loader's first entry and empties the extension index.
    virtual void removeLoader(IAnimationLoader* loader) = 0;
};

} // namespace tessel::gui

namespace tessel {

P<gui::IAnimationManager>& getAnimationManager();

} // namespace tessel
