#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IAnimationLoader.h"
#include "tessel/gui/IImageLoader.h"

namespace tessel::gui::format::mng {

// The two loader interfaces share operation names with different results; these sides
// give each interface's operations names of their own.
class CMNGImageLoaderSide : public virtual IImageLoader {
public:
    P<IImage> tryLoad(IInStream* stream, IValueList* options, bool flag) override {
        return tryLoadImage(stream, options, flag);
    }
    P<IImage> tryLoad(const IURI& uri, IValueList* options, bool flag) override {
        return tryLoadImage(uri, options, flag);
    }
    P<IImage> load(IInStream* stream, IValueList* options, bool flag) override {
        return loadImage(stream, options, flag);
    }
    P<IImage> load(const IURI& uri, IValueList* options, bool flag) override { return loadImage(uri, options, flag); }
    P<IConstEnum> getExtensions() override { return getImageExtensions(); }

    virtual P<IImage> tryLoadImage(IInStream* stream, IValueList* options, bool flag) = 0;
    virtual P<IImage> tryLoadImage(const IURI& uri, IValueList* options, bool flag) = 0;
    virtual P<IImage> loadImage(IInStream* stream, IValueList* options, bool flag) = 0;
    virtual P<IImage> loadImage(const IURI& uri, IValueList* options, bool flag) = 0;
    virtual P<IConstEnum> getImageExtensions() = 0;
};

class CMNGAnimationLoaderSide : public virtual IAnimationLoader {
public:
    P<IAnimation> tryLoad(IInStream* stream, IValueList* options, bool flag) override {
        return tryLoadAnimation(stream, options, flag);
    }
    P<IAnimation> tryLoad(const IURI& uri, IValueList* options, bool flag) override {
        return tryLoadAnimation(uri, options, flag);
    }
    P<IAnimation> load(IInStream* stream, IValueList* options, bool flag) override {
        return loadAnimation(stream, options, flag);
    }
    P<IAnimation> load(const IURI& uri, IValueList* options, bool flag) override {
        return loadAnimation(uri, options, flag);
    }
    P<IConstEnum> getExtensions() override { return getAnimationExtensions(); }

    virtual P<IAnimation> tryLoadAnimation(IInStream* stream, IValueList* options, bool flag) = 0;
    virtual P<IAnimation> tryLoadAnimation(const IURI& uri, IValueList* options, bool flag) = 0;
    virtual P<IAnimation> loadAnimation(IInStream* stream, IValueList* options, bool flag) = 0;
    virtual P<IAnimation> loadAnimation(const IURI& uri, IValueList* options, bool flag) = 0;
    virtual P<IConstEnum> getAnimationExtensions() = 0;
};

// Reads PNG, JNG and MNG files through libmng: as images (".png", ".jng": the first
// frame; by URI only those extensions) and as animations (".mng", ".png", ".jng"; by URI
// whatever the extension). Stateless.
class CMNGLoader : public CObject, public CMNGImageLoaderSide, public CMNGAnimationLoaderSide {
public:
    P<IImage> tryLoadImage(IInStream* stream, IValueList* options, bool flag) override;
    P<IImage> tryLoadImage(const IURI& uri, IValueList* options, bool flag) override;
    P<IImage> loadImage(IInStream* stream, IValueList* options, bool flag) override;
    P<IImage> loadImage(const IURI& uri, IValueList* options, bool flag) override;
    P<IConstEnum> getImageExtensions() override;

    P<IAnimation> tryLoadAnimation(IInStream* stream, IValueList* options, bool flag) override;
    P<IAnimation> tryLoadAnimation(const IURI& uri, IValueList* options, bool flag) override;
    P<IAnimation> loadAnimation(IInStream* stream, IValueList* options, bool flag) override;
    P<IAnimation> loadAnimation(const IURI& uri, IValueList* options, bool flag) override;
    P<IConstEnum> getAnimationExtensions() override;

    IImageLoader* asImageLoader() { return this; }
    IAnimationLoader* asAnimationLoader() { return this; }
};

} // namespace tessel::gui::format::mng
