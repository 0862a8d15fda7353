#include "tessel/gui/CImageManager.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/IResetableInStream.h"
#include "tessel/cast.h"
#include "tessel/CResetableInStreamEmulator.h"

#include <vector>

namespace tessel::gui {

namespace {

String uriText(const IURI& uri) {
    return const_cast<IURI&>(uri).toString();
}

} // namespace

CImageManager::CImageManager() : m_loaders(make<CArray>(10)), m_savers(make<CArray>(10)) {}

void CImageManager::addLoader(IImageLoader* loader) {
    if (!loader)
        throw CInvalidArgError(u"loader", u"CImageManager::addLoader");
    m_loaders->add(loader);
    m_extensions.add(loader->getExtensions(), loader);
}

void CImageManager::removeLoader(IImageLoader* loader) {
    m_loaders->remove(loader);
    m_extensions.clear();
}

void CImageManager::addSaver(IImageSaver* saver) {
    if (!saver)
        throw CInvalidArgError(u"saver", u"CImageManager::addSaver");
    m_savers->add(saver);
}

void CImageManager::removeSaver(IImageSaver* saver) {
    m_savers->remove(saver);
}

P<IImage> CImageManager::tryLoad(IInStream* stream, IValueList* options, bool flag) {
    if (!stream)
        throw CInvalidArgError(u"stream", u"CImageManager::tryLoad");
    const int32_t count = m_loaders->getSize();
    P<IInStream> input = stream;
    IResetableInStream* resetable = queryCast<IResetableInStream>(stream);
    if (!resetable && count > 1) {
        P<IResetableInStream> wrapper = make<CResetableInStreamEmulator>(stream);
        resetable = wrapper.get();
        input = wrapper;
    }

    // The extension's loader first, then every loader from the last added to the first.
    std::vector<P<IImageLoader>> attempts;
    P<IURI> uri = stream->getURI();
    if (uri && uri->hasExtension()) {
        if (IImageLoader* loader = m_extensions.find(uri->getExtension()))
            attempts.emplace_back(loader);
    }
    for (int32_t i = count - 1; i >= 0; --i) {
        if (auto* loader = queryCast<IImageLoader>(m_loaders->get(i)))
            attempts.emplace_back(loader);
    }
    // Taken before the first attempt, so that every later one starts where the first did.
    P<IStreamMarker> marker;
    if (resetable && attempts.size() > 1)
        marker = resetable->createMarker();
    for (size_t i = 0; i < attempts.size(); ++i) {
        if (i > 0 && marker)
            resetable->resetToMarker(marker);
        if (P<IImage> image = attempts[i]->tryLoad(input, options, flag))
            return image;
    }
    return nullptr;
}

P<IImage> CImageManager::tryLoad(const IURI& uri, IValueList* options, bool flag) {
    if (uri.hasExtension()) {
        if (IImageLoader* loader = m_extensions.find(uri.getExtension())) {
            P<IImageLoader> held = loader;
            if (P<IImage> image = held->tryLoad(uri, options, flag))
                return image;
        }
    }
    for (int32_t i = 0; i < m_loaders->getSize(); ++i) {
        P<IImageLoader> loader = queryCast<IImageLoader>(m_loaders->get(i));
        if (!loader)
            continue;
        if (P<IImage> image = loader->tryLoad(uri, options, flag))
            return image;
    }
    String message(u"could not find a valid image loader for uri: ");
    message.append(uriText(uri));
    throw CError(message);
}

P<IImage> CImageManager::load(IInStream* stream, IValueList* options, bool flag) {
    return loadedOrNotSupported(tryLoad(stream, options, flag), stream->getURI().get());
}

P<IImage> CImageManager::load(const IURI& uri, IValueList* options, bool flag) {
    return loadedOrNotSupported(tryLoad(uri, options, flag), &uri);
}

P<IConstEnum> CImageManager::getExtensions() {
    return collectLoaderExtensions<IImageLoader>(m_loaders);
}

bool CImageManager::canSave(int32_t type, int32_t option, bool flag) {
    for (int32_t i = m_savers->getSize() - 1; i >= 0; --i) {
        auto* saver = queryCast<IImageSaver>(m_savers->get(i));
        if (saver && saver->canSave(type, option, flag))
            return true;
    }
    return false;
}

template <class Target>
bool CImageManager::saveTo(IImage* image, Target target, int32_t type, int32_t option, bool flag) {
    for (int32_t i = m_savers->getSize() - 1; i >= 0; --i) {
        P<IImageSaver> saver = queryCast<IImageSaver>(m_savers->get(i));
        if (saver && saver->canSave(type, option, flag) && saver->trySave(image, target, type, option, flag))
            return true;
    }
    return false;
}

bool CImageManager::trySave(IImage* image, IOutStream* stream, int32_t type, int32_t option, bool flag) {
    return saveTo<IOutStream*>(image, stream, type, option, flag);
}

bool CImageManager::trySave(IImage* image, const IURI& uri, int32_t type, int32_t option, bool flag) {
    return saveTo<const IURI&>(image, uri, type, option, flag);
}

void CImageManager::save(IImage* image, IOutStream* stream, int32_t type, int32_t option, bool flag) {
    if (!trySave(image, stream, type, option, flag))
        throw CFileFormatNotSupportedError(stream ? stream->getURI().get() : nullptr);
}

void CImageManager::save(IImage* image, const IURI& uri, int32_t type, int32_t option, bool flag) {
    if (!trySave(image, uri, type, option, flag))
        throw CFileFormatNotSupportedError(&uri);
}

} // namespace tessel::gui
