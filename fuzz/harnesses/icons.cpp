#include "ImageHarnessSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/win32/CIcon.h"
#include "tessel/win32/iconLoader.h"

using namespace tessel;
using namespace tessel::win32;

// An icon file as the icon factory loads it, at its own size and scaled to 16 x 16.
TAVISTREL_FUZZ_TARGET(icons) {
    fuzz::registerImageServices();
    const std::string path = fuzz::writeScratchFile("input.ico", data, size);
    for (int32_t side : {0, 16}) {
        try {
            if (const HICON handle = loadIcon(*fuzz::fileURI(path), side, side, LR_LOADFROMFILE))
                make<CIcon>(handle, true);
        } catch (const CException&) {
        }
    }
}
