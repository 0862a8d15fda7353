#pragma once

#include "tessel/IFileObjectCursor.h"
#include "tessel/win32/CShellFileObject.h"

namespace tessel {
class IURI;
}

namespace tessel::win32 {

// Lists a folder through the shell namespace, which Linux does not have. Making one reads
// a "shellid" URI (so that its errors show) and then raises CURITypeNotSupportedError, as
// it does for every other URI.
class CShellFolderCursor : public CShellFileObject, public virtual IFileObjectCursor {
public:
    explicit CShellFolderCursor(const IURI& uri);

    bool next() override;
    P<IFileObjectCursor> getChildren() override;
};

} // namespace tessel::win32
