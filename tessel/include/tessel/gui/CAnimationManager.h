#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/gui/IAnimationManager.h"

namespace tessel::gui {

class CAnimationManager : public CObject, public virtual IAnimationManager {
public:
    CAnimationManager();

    void addLoader(IAnimationLoader* loader) override;

    // The registered loaders, oldest first.
    IArray* getLoaders() const { return m_loaders; }

private:
    P<IArray> m_loaders;
};

} // namespace tessel::gui
