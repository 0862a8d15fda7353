#pragma once

#include "tessel/IFileObject.h"
#include "tessel/P.h"

namespace tessel {

// Walks the entries of a folder; between steps it is the file object of the current
// entry. Before the first `next` there is no current entry.
class IFileObjectCursor : public virtual IFileObject {
public:
    // Moves to the next entry; false when there is none.
    virtual bool next() = 0;
    // A cursor over the current entry's children; none where there are none to offer.
    virtual P<IFileObjectCursor> getChildren() = 0;
};

} // namespace tessel
