#include "ImageHarnessSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/gui/format/svg/CSvgLoader.h"

using namespace tessel;

TAVISTREL_FUZZ_TARGET(svg) {
    fuzz::registerImageServices();
    try {
        make<gui::format::svg::CSvgLoader>()->tryLoad(fuzz::streamOf(data, size, "file:///fuzz/a.svg").get(), nullptr,
                                                    false);
    } catch (const CException&) {
    }
}
