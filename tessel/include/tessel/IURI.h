#pragma once

#include "tessel/IBase.h"
#include "tessel/IConstEnum.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// A URI parsed once into its components. Each component is kept as written (raw, with
// percent escapes) and decoded. An absent component is a null string; a present one may
// be empty, and the text form writes the delimiter of every present component.
class IURI : public virtual IBase {
public:
    // No scheme, user info, host, port, query or fragment, and no path or an empty one.
    virtual bool isEmpty() const = 0;
    // No scheme.
    virtual bool isRelative() const = 0;
    // False for an opaque URI: a scheme followed by a part that does not begin with "/".
    virtual bool isHierarchical() const = 0;
    // The decoded path ends with "/".
    virtual bool isFolder() const = 0;
    virtual bool hasScheme() const = 0;
    // The scheme is present and equals the text, ignoring case.
    virtual bool isScheme(const String& scheme) const = 0;
    virtual String getScheme() const = 0;
    virtual String getSchemeSpecificPart() const = 0;
    virtual String getRawSchemeSpecificPart() const = 0;
    virtual bool hasAuthority() const = 0;
    virtual String getAuthority() const = 0;
    virtual String getRawAuthority() const = 0;
    virtual bool hasUserInfo() const = 0;
    virtual String getUserInfo() const = 0;
    virtual String getRawUserInfo() const = 0;
    virtual bool hasHost() const = 0;
    // As written, an IPv6 literal with its brackets.
    virtual String getHost() const = 0;
    virtual bool hasPort() const = 0;
    virtual String getPortText() const = 0;
    // -1 without a port or when the port is no number.
    virtual int32_t getPort() const = 0;
    virtual bool hasPath() const = 0;
    virtual String getPath() const = 0;
    virtual String getRawPath() const = 0;
    // The last segment when the path does not end with "/".
    virtual bool hasFileName() const = 0;
    virtual String getFileName() const = 0;
    virtual String getRawFileName() const = 0;
    // The last segment, without its trailing "/" for a folder.
    virtual bool hasName() const = 0;
    virtual String getName() const = 0;
    virtual String getRawName() const = 0;
    // With an extension: equal to it ignoring case; without: the text has no characters.
    virtual bool isExtension(const String& extension) const = 0;
    virtual bool hasExtension() const = 0;
    // From the file name's last "." on, the dot included.
    virtual String getExtension() const = 0;
    virtual String getRawExtension() const = 0;
    // The path up to and including the "/" before the last segment.
    virtual bool hasParentPath() const = 0;
    virtual String getParentPath() const = 0;
    virtual String getRawParentPath() const = 0;
    // A new URI for the parent folder, keeping query and fragment; null without a parent path.
    virtual P<IURI> getParent() const = 0;
    // A copy of this URI when it is a folder, else its parent, else null.
    virtual P<IURI> getFolder() const = 0;
    virtual bool hasQuery() const = 0;
    virtual String getQuery() const = 0;
    virtual String getRawQuery() const = 0;
    // The names of the query's parameters, in order, as Strings.
    virtual P<IConstEnum> getQueryParameterNames() const = 0;
    // The decoded value of the first parameter of that name (ignoring case), or a null string.
    virtual String getQueryParameter(const String& name) const = 0;
    virtual bool hasFragment() const = 0;
    virtual String getFragment() const = 0;
    virtual String getRawFragment() const = 0;
    // The decoded path is "/".
    virtual bool isRoot() const = 0;
    // The decoded parent path is "/".
    virtual bool isInRoot() const = 0;
    // Makes this relative URI absolute against the base, in place; an absolute URI stays.
    virtual void resolve(const IURI& base) = 0;
    // Makes this absolute URI relative to the base, taken as a folder, in place; a URI
    // without a common leading segment (unless the base is a root) stays.
    virtual void relativize(const IURI& base) = 0;
    virtual P<IURI> clone() const = 0;
    // The text form with every character above 127 as percent-escaped UTF-8.
    virtual String toASCIIString() const = 0;
    // The text form as zero-terminated UTF-8.
    virtual String toUTF8String() const = 0;
    // The text forms are equal, character for character; false for null.
    virtual bool equals(const IURI* other) const = 0;
    virtual bool equals(const IURI& other) const = 0;
    virtual bool operator==(const IURI& other) const = 0;
};

} // namespace tessel
