#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IAnimationLoader.h"
#include "tessel/gui/IImageManager.h"

namespace tessel::gui {

// Reads animations through the loaders of an image manager.
class CImageAnimationLoader : public CObject, public virtual IAnimationLoader {
public:
    // The loader keeps a reference to the manager; none is allowed.
    explicit CImageAnimationLoader(IImageManager* imageManager);

    IImageManager* getImageManager() const { return m_imageManager; }

private:
    P<IImageManager> m_imageManager;
};

} // namespace tessel::gui
