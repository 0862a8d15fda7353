#include "ImageHarnessSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/gui/format/gif/CGIFImageLoader.h"

using namespace tessel;

TAVISTREL_FUZZ_TARGET(gif) {
    fuzz::registerImageServices();
    try {
        make<gui::format::gif::CGIFImageLoader>()->tryLoad(fuzz::streamOf(data, size, "file:///fuzz/a.gif").get(),
                                                         nullptr, false);
    } catch (const CException&) {
    }
}
