#pragma once

#include "tessel/P.h"
#include "tessel/String.h"

namespace tessel {
class IURI;
}

namespace tessel::win32 {

// What the desktop shows for a local item, standing in for the shell's answers, through
// the file types manager: a folder has the icon of the type "Directory", a file the icon
// of the type of its extension. The desktop's types know no open-folder form, so both
// forms are the same. None when nothing is known; nothing is raised.
P<IURI> fileObjectIconURI(const IURI& uri, bool folder, bool open);

// The description of the type registered for the URI's extension; empty when none is.
String fileObjectTypeName(const IURI& uri);

} // namespace tessel::win32
