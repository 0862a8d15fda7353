#pragma once

#include "tessel/P.h"
#include "tessel/gui/IImageSaver.h"

namespace tessel::gui {

// Holds the image loaders and savers of the process.
class IImageManager : public virtual IBase {
public:
    // The manager keeps a reference to the saver.
    virtual void addSaver(IImageSaver* saver) = 0;
};

} // namespace tessel::gui

namespace tessel {

P<gui::IImageManager>& getImageManager();

} // namespace tessel
