#include "tessel/gui/CAnimationManager.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/IResetableInStream.h"
#include "tessel/cast.h"
#include "tessel/CResetableInStreamEmulator.h"

namespace tessel::gui {

CAnimationManager::CAnimationManager() : m_loaders(make<CArray>(10)) {}

void CAnimationManager::addLoader(IAnimationLoader* loader) {
    if (!loader)
        throw CInvalidArgError(u"loader", u"CAnimationManager::addLoader");
    m_loaders->add(loader);
    m_extensions.add(loader->getExtensions(), loader);
}

void CAnimationManager::removeLoader(IAnimationLoader* loader) {
    m_loaders->remove(loader);
    m_extensions.clear();
}

P<IAnimation> CAnimationManager::tryLoad(IInStream* stream, IValueList* options, bool flag) {
    if (!stream)
        throw CInvalidArgError(u"stream", u"CAnimationManager::tryLoad");
    const int32_t count = m_loaders->getSize();
    P<IInStream> input = stream;
    IResetableInStream* resetable = queryCast<IResetableInStream>(stream);
    if (!resetable && count > 1) {
        P<IResetableInStream> wrapper = make<CResetableInStreamEmulator>(stream);
        resetable = wrapper.get();
        input = wrapper;
    }
    P<IStreamMarker> marker;
    if (resetable && count > 1)
        marker = resetable->createMarker();
    for (int32_t i = count - 1; i >= 0; --i) {
        if (i < count - 1 && marker)
            resetable->resetToMarker(marker);
        P<IAnimationLoader> loader = queryCast<IAnimationLoader>(m_loaders->get(i));
        if (!loader)
            continue;
        if (P<IAnimation> animation = loader->tryLoad(input, options, flag))
            return animation;
    }
    return nullptr;
}

P<IAnimation> CAnimationManager::tryLoad(const IURI& uri, IValueList* options, bool flag) {
    if (!uri.hasExtension())
        return nullptr;
    P<IAnimationLoader> loader = m_extensions.find(uri.getExtension());
    return loader ? loader->tryLoad(uri, options, flag) : nullptr;
}

P<IAnimation> CAnimationManager::load(IInStream* stream, IValueList* options, bool flag) {
    return loadedOrNotSupported(tryLoad(stream, options, flag), stream->getURI().get());
}

P<IAnimation> CAnimationManager::load(const IURI& uri, IValueList* options, bool flag) {
    return loadedOrNotSupported(tryLoad(uri, options, flag), &uri);
}

P<IConstEnum> CAnimationManager::getExtensions() {
    return collectLoaderExtensions<IAnimationLoader>(m_loaders);
}

} // namespace tessel::gui
