#include "ImageHarnessSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/gui/format/jpg/CJPGLoader.h"

using namespace tessel;

TAVISTREL_FUZZ_TARGET(jpeg) {
    fuzz::registerImageServices();
    try {
        make<gui::format::jpg::CJPGLoader>()->tryLoad(fuzz::streamOf(data, size, "file:///fuzz/a.jpg").get(), nullptr,
                                                    false);
    } catch (const CException&) {
    }
}
