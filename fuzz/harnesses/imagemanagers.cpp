#include "ImageHarnessSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/gui/CAnimationManager.h"
#include "tessel/gui/CImageAnimationLoader.h"
#include "tessel/gui/CImageManager.h"
#include "tessel/gui/format/gif/CGIFImageLoader.h"
#include "tessel/gui/format/jpg/CJPGLoader.h"
#include "tessel/gui/format/mng/CMNGLoader.h"
#include "tessel/gui/format/svg/CSvgLoader.h"

using namespace tessel;
using namespace tessel::gui;

namespace {

struct SManagers {
    P<CImageManager> images = make<CImageManager>();
    P<CAnimationManager> animations = make<CAnimationManager>();
    SManagers() {
        P<format::mng::CMNGLoader> mng = make<format::mng::CMNGLoader>();
        images->addLoader(mng->asImageLoader());
        images->addLoader(make<format::gif::CGIFImageLoader>().get());
        images->addLoader(make<format::jpg::CJPGLoader>().get());
        images->addLoader(make<format::svg::CSvgLoader>().get());
        animations->addLoader(mng->asAnimationLoader());
        animations->addLoader(make<CImageAnimationLoader>(make<format::gif::CGIFImageLoader>().get()).get());
    }
};

} // namespace

// The managers as the application fills them, given content under a name that does not
// say its format: every loader gets its try.
TAVISTREL_FUZZ_TARGET(imagemanagers) {
    fuzz::registerImageServices();
    static SManagers managers;
    try {
        managers.images->tryLoad(fuzz::streamOf(data, size, "file:///fuzz/picture").get(), nullptr, false);
    } catch (const CException&) {
    }
    try {
        P<IAnimation> animation =
            managers.animations->tryLoad(fuzz::streamOf(data, size, "file:///fuzz/picture").get(), nullptr, false);
        fuzz::playFrames(animation.get());
    } catch (const CException&) {
    }
}
