#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace tessel {

class IURI;

// Conversions between URIs and native paths, a few path and file-name tests and the
// "%VAR%" expansion of stored settings.
class IPathes : public virtual IBase {
public:
    // The native path of a "file" URI or a URI without scheme; "" for the empty URI. Other
    // URIs, and URIs naming a host, have no native path: their text when allowOther,
    // else "".
    virtual String toNativePath(const IURI& uri, bool allowOther) = 0;
    // An absolute path gives a "file" URI with an empty host, anything else a relative URI.
    virtual P<IURI> toURI(const String& path) = 0;
    virtual bool isRelativePath(const String& path) = 0;
    virtual String getPathSeparator() = 0;
    // True for a regular file that can be opened for reading.
    virtual bool fileExists(const IURI& uri) = 0;
    // False when the name holds any of " * / : < > ? \ |; each one found is appended to
    // `invalid`, after ", " when `invalid` is not empty.
    virtual bool checkFileName(const String& name, String& invalid) = 0;
    // Whether the URI is the base or, for a base ending with "/", lies below it: same
    // scheme, and decoded paths without dot segments compared by whole segments.
    virtual bool isSameOrBelow(const IURI& uri, const IURI& base) = 0;
    // Replaces each "%NAME%" of a variable of the environment by its value; other
    // texts between percent signs stay as they are.
    virtual String expandEnvironmentStrings(const String& text) = 0;
    // A leading home folder becomes "%HOME%".
    virtual String unexpandEnvironmentStrings(const String& text) = 0;
};

P<IPathes>& getPathes();

} // namespace tessel
