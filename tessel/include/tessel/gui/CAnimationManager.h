#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/gui/IAnimationManager.h"
#include "tessel/gui/TExtensionIndex.h"

namespace tessel::gui {

// Loads animations by content through all loaders, and by URI through the loader of the
// URI's extension only.
class CAnimationManager : public CObject, public virtual IAnimationManager {
public:
    CAnimationManager();

    void addLoader(IAnimationLoader* loader) override;
    void removeLoader(IAnimationLoader* loader) override;

    P<IAnimation> tryLoad(IInStream* stream, IValueList* options, bool flag) override;
    P<IAnimation> tryLoad(const IURI& uri, IValueList* options, bool flag) override;
    P<IAnimation> load(IInStream* stream, IValueList* options, bool flag) override;
    P<IAnimation> load(const IURI& uri, IValueList* options, bool flag) override;
    P<IConstEnum> getExtensions() override;

    // The registered loaders, oldest first.
    IArray* getLoaders() const { return m_loaders; }

private:
    P<IArray> m_loaders;
    TExtensionIndex<IAnimationLoader> m_extensions;
};

} // namespace tessel::gui
