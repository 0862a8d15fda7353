#include "tessel/gui/CImageAnimationLoader.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/cast.h"
#include "tessel/gui/CImageAnimation.h"

namespace tessel::gui {

namespace {

P<IAnimation> wrap(P<IImage> image) {
    return image ? P<IAnimation>(make<CImageAnimation>(image.get())) : nullptr;
}

} // namespace

CImageAnimationLoader::CImageAnimationLoader(IImageLoader* imageLoader)
    : m_imageLoader(imageLoader), m_animationLoader(queryCast<IAnimationLoader>(imageLoader)) {
    if (!imageLoader)
        throw CInvalidArgError(u"imageLoader", u"CImageAnimationLoader::CImageAnimationLoader");
}

P<IAnimation> CImageAnimationLoader::tryLoad(IInStream* stream, IValueList* options, bool flag) {
    if (m_animationLoader)
        return m_animationLoader->tryLoad(stream, options, flag);
    return wrap(m_imageLoader->tryLoad(stream, options, flag));
}

P<IAnimation> CImageAnimationLoader::tryLoad(const IURI& uri, IValueList* options, bool flag) {
    if (m_animationLoader)
        return m_animationLoader->tryLoad(uri, options, flag);
    return wrap(m_imageLoader->tryLoad(uri, options, flag));
}

P<IAnimation> CImageAnimationLoader::load(IInStream* stream, IValueList* options, bool flag) {
    if (m_animationLoader)
        return m_animationLoader->load(stream, options, flag);
    return wrap(m_imageLoader->load(stream, options, flag));
}

P<IAnimation> CImageAnimationLoader::load(const IURI& uri, IValueList* options, bool flag) {
    if (m_animationLoader)
        return m_animationLoader->load(uri, options, flag);
    return wrap(m_imageLoader->load(uri, options, flag));
}

P<IConstEnum> CImageAnimationLoader::getExtensions() {
    P<IArray> all = make<CArray>(10);
    if (m_animationLoader)
        all->addAll(m_animationLoader->getExtensions().get());
    all->addAll(m_imageLoader->getExtensions().get());
    return all->getConstEnum();
}

} // namespace tessel::gui
