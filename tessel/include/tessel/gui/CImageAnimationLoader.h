#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IAnimationLoader.h"
#include "tessel/gui/IImageLoader.h"

namespace tessel::gui {

// Reads animations through an image loader: an image becomes a one-frame animation. When
// the image loader is an animation loader too, that side answers instead.
class CImageAnimationLoader : public CObject, public virtual IAnimationLoader {
public:
    explicit CImageAnimationLoader(IImageLoader* imageLoader);

    P<IAnimation> tryLoad(IInStream* stream, IValueList* options, bool flag) override;
    P<IAnimation> tryLoad(const IURI& uri, IValueList* options, bool flag) override;
    P<IAnimation> load(IInStream* stream, IValueList* options, bool flag) override;
    P<IAnimation> load(const IURI& uri, IValueList* options, bool flag) override;
    // The animation side's extensions first, then the image loader's.
    P<IConstEnum> getExtensions() override;

    IImageLoader* getImageLoader() const { return m_imageLoader; }

private:
    P<IImageLoader> m_imageLoader;
    P<IAnimationLoader> m_animationLoader;
};

} // namespace tessel::gui
