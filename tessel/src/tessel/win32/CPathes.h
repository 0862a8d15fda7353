#pragma once

#include "tessel/CObject.h"
#include "tessel/IPathes.h"

namespace tessel::win32 {

// Paths on Linux are POSIX paths: "/" separates, and a "file" URI's decoded path is the
// path itself. There are no drive letters, long-path prefixes or path limits.
class CPathes : public CObject, public virtual IPathes {
public:
    String toNativePath(const IURI& uri, bool allowOther) override;
    P<IURI> toURI(const String& path) override;
    bool isRelativePath(const String& path) override;
    String getPathSeparator() override;
    bool fileExists(const IURI& uri) override;
    bool checkFileName(const String& name, String& invalid) override;
    bool isSameOrBelow(const IURI& uri, const IURI& base) override;
    String expandEnvironmentStrings(const String& text) override;
    String unexpandEnvironmentStrings(const String& text) override;
};

} // namespace tessel::win32
