#pragma once

#include "orix2/utils/IDisc.h"

namespace tessel {
class IFileObjectCursor;
} // namespace tessel

namespace orix2::utils {

// A disc with a data component: a file tree.
class IDataDisc : public virtual IDisc {
public:
    virtual tessel::String getTitle() = 0;
    // A cursor over a folder of the disc ("/" the root); none when the library gives none.
    virtual tessel::P<tessel::IFileObjectCursor> createCursor(const tessel::String& path) = 0;
};

} // namespace orix2::utils
