#include "tessel/gui/format/mng/CMNGLoader.h"

#include "tessel/CArray.h"
#include "tessel/CURIError.h"
#include "tessel/IStreamManager.h"
#include "tessel/gui/format/mng/CMNGAnimation.h"
#include "tessel/gui/format/mng/CMNGAnimationState.h"

namespace tessel::gui::format::mng {

namespace {

const char16_t* const kImageExtensions[] = {u".png", u".jng"};

P<IInStream> openForReading(const IURI& uri) {
    return getStreamManager()->createInStream(uri, eShareRead);
}

P<CMNGAnimation> loadAnimationFrom(IInStream* stream) {
    P<CMNGAnimation> animation = make<CMNGAnimation>();
    return animation->load(stream) ? animation : nullptr;
}

P<IConstEnum> extensions(bool withMng) {
    P<IArray> list = make<CArray>(10);
    if (withMng)
        list->add(String(u".mng").get());
    for (const char16_t* extension : kImageExtensions)
        list->add(String(extension).get());
    return list->getConstEnum();
}

} // namespace

P<IImage> CMNGLoader::tryLoadImage(IInStream* stream, IValueList*, bool) {
    P<CMNGAnimation> animation = loadAnimationFrom(stream);
    if (!animation)
        return nullptr;
    P<CMNGAnimationState> state = make<CMNGAnimationState>(animation.get());
    return state->getContext()->takeCanvas();
}

P<IImage> CMNGLoader::tryLoadImage(const IURI& uri, IValueList* options, bool flag) {
    bool known = false;
    for (const char16_t* extension : kImageExtensions)
        known = known || uri.isExtension(String(extension));
    if (!known)
        return nullptr;
    P<IInStream> stream = openForReading(uri);
    return tryLoadImage(stream.get(), options, flag);
}

P<IImage> CMNGLoader::loadImage(IInStream* stream, IValueList* options, bool flag) {
    if (P<IImage> image = tryLoadImage(stream, options, flag))
        return image;
    throw CFileFormatNotSupportedError(stream ? stream->getURI().get() : nullptr);
}

P<IImage> CMNGLoader::loadImage(const IURI& uri, IValueList* options, bool flag) {
    P<IInStream> stream = openForReading(uri);
    return loadImage(stream.get(), options, flag);
}

P<IConstEnum> CMNGLoader::getImageExtensions() {
    return extensions(false);
}

P<IAnimation> CMNGLoader::tryLoadAnimation(IInStream* stream, IValueList*, bool) {
    return loadAnimationFrom(stream);
}

P<IAnimation> CMNGLoader::tryLoadAnimation(const IURI& uri, IValueList* options, bool flag) {
    P<IInStream> stream = openForReading(uri);
    return tryLoadAnimation(stream.get(), options, flag);
}

P<IAnimation> CMNGLoader::loadAnimation(IInStream* stream, IValueList* options, bool flag) {
    if (P<IAnimation> animation = tryLoadAnimation(stream, options, flag))
        return animation;
    throw CFileFormatNotSupportedError(stream ? stream->getURI().get() : nullptr);
}

P<IAnimation> CMNGLoader::loadAnimation(const IURI& uri, IValueList* options, bool flag) {
    P<IInStream> stream = openForReading(uri);
    return loadAnimation(stream.get(), options, flag);
}

P<IConstEnum> CMNGLoader::getAnimationExtensions() {
    return extensions(true);
}

} // namespace tessel::gui::format::mng
