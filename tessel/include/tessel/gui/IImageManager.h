#pragma once

#include "tessel/P.h"
#include "tessel/gui/IImageLoader.h"
#include "tessel/gui/IImageSaver.h"

namespace tessel::gui {

// Holds the image loaders and savers of the process and is itself a loader and a saver.
class IImageManager : public virtual IImageLoader, public virtual IImageSaver {
public:
    // The manager keeps a reference to what it is given.
    virtual void addLoader(IImageLoader* loader) = 0;
    // Removes the loader's first entry and empties the extension index.
    virtual void removeLoader(IImageLoader* loader) = 0;
    virtual void addSaver(IImageSaver* saver) = 0;
    virtual void removeSaver(IImageSaver* saver) = 0;
};

} // namespace tessel::gui

namespace tessel {

P<gui::IImageManager>& getImageManager();

} // namespace tessel
