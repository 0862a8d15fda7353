#include "ImageHarnessSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/gui/format/mng/CMNGLoader.h"

using namespace tessel;

// PNG, JNG and MNG all go through libmng: as a still image and as an animation.
TAVISTREL_FUZZ_TARGET(mng) {
    fuzz::registerImageServices();
    P<gui::format::mng::CMNGLoader> loader = make<gui::format::mng::CMNGLoader>();
    try {
        loader->asImageLoader()->tryLoad(fuzz::streamOf(data, size, "file:///fuzz/a.png").get(), nullptr, false);
    } catch (const CException&) {
    }
    try {
        P<gui::IAnimation> animation =
            loader->asAnimationLoader()->tryLoad(fuzz::streamOf(data, size, "file:///fuzz/a.mng").get(), nullptr, false);
        fuzz::playFrames(animation.get());
    } catch (const CException&) {
    }
}
