#pragma once

#include "tessel/IFileObject.h"
#include "tessel/IFileObjectCursor.h"

namespace orix2::utils {

// An entry of a disc that the library can read the data of.
class IFileObject : public virtual tessel::IFileObject {
public:
    // The URI under which the library reads the entry's data; none for folders.
    virtual tessel::P<tessel::IURI> getSourceUri() = 0;
};

class IFileObjectCursor : public virtual tessel::IFileObjectCursor, public virtual IFileObject {};

} // namespace orix2::utils
