#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "orix2/orix2.h"
#include "orix2/utils/CORIX.h"
#include "orix2/utils/CORIXException.h"
#include "orix2/utils/CProject.h"
#include "orix2/utils/IDataDisc.h"
#include "orix2/utils/IDisc.h"
#include "orix2/utils/IFileObject.h"

#include "tessel/CException.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/cast.h"

using namespace tessel;
using namespace orix2::utils;

namespace {

// Walks a folder as the image browser does, a bounded number of entries deep and wide.
void walk(tessel::IFileObjectCursor* cursor, int depth, int& budget) {
    while (budget-- > 0 && cursor->next()) {
        cursor->getName();
        if (P<orix2::utils::IFileObject> entry = queryCast<orix2::utils::IFileObject>(cursor))
            entry->getSourceUri();
        if (depth < 8)
            if (P<tessel::IFileObjectCursor> children = cursor->getChildren())
                walk(children.get(), depth + 1, budget);
    }
}

} // namespace

// A disc image opened as an image project: its disc typed, its data tree listed.
TAVISTREL_FUZZ_TARGET(orix2_image) {
    static const bool initialised = [] {
        P<CORIX> orix = getORIX();
        ORIX_HANDLE handle = ORIX_Initialize(11, 0);
        orix->setHandle(handle);
        ORIX_Release(handle);
        return true;
    }();
    (void)initialised;
    const std::string path = fuzz::writeScratchFile("image.iso", data, size);
    try {
        P<CProject> project = getORIX()->createDiscImageProject();
        if (!project || !project->setSourceImageFile(*fuzz::fileURI(path)))
            return;
        P<IDisc> disc = project->getVirtualDisc();
        if (P<IDataDisc> files = queryCast<IDataDisc>(disc)) {
            int budget = 2000;
            if (P<tessel::IFileObjectCursor> root = files->createCursor(u"/"))
                walk(root.get(), 0, budget);
        }
    } catch (const CException&) {
    }
}
