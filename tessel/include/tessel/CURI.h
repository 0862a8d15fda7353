#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"

#include <cstdint>

namespace tessel {

// The URI of the system: the generic syntax with the dot-segment rules of RFC 2396 (a
// leading ".." stays). Characters above 127 are never escaped when a URI is built and stay
// characters in its text; `toASCIIString` escapes them. Parsing never fails.
//
// After construction a URI changes only through assign, setQuery, resolve and relativize;
// those must not run while another thread uses the same object.
class CURI : public CObject, public virtual IURI {
public:
    // Every component absent.
    CURI();
    // Parses any text.
    explicit CURI(const String& text);
    CURI(const CURI& other);
    explicit CURI(const IURI& other);
    // The reference resolved against the base.
    CURI(const IURI& base, const IURI& reference);
    // From decoded components, each a null string when absent; they are escaped here.
    // A present port that is not a whole decimal number raises CParseError.
    CURI(const String& scheme, const String& path, const String& host, const String& port,
         const String& userInfo, const String& query, const String& fragment);
    CURI& operator=(const CURI& other);

    void assign(const IURI& other);
    // The decoded query becomes the text; the raw query is its escaped form.
    void setQuery(const String& query);

    // The text form.
    String toString() override;

    bool isEmpty() const override;
    bool isRelative() const override;
    bool isHierarchical() const override;
    bool isFolder() const override;
    bool hasScheme() const override;
    bool isScheme(const String& scheme) const override;
    String getScheme() const override;
    String getSchemeSpecificPart() const override;
    String getRawSchemeSpecificPart() const override;
    bool hasAuthority() const override;
    String getAuthority() const override;
    String getRawAuthority() const override;
    bool hasUserInfo() const override;
    String getUserInfo() const override;
    String getRawUserInfo() const override;
    bool hasHost() const override;
    String getHost() const override;
    bool hasPort() const override;
    String getPortText() const override;
    int32_t getPort() const override;
    bool hasPath() const override;
    String getPath() const override;
    String getRawPath() const override;
    bool hasFileName() const override;
    String getFileName() const override;
    String getRawFileName() const override;
    bool hasName() const override;
    String getName() const override;
    String getRawName() const override;
    bool isExtension(const String& extension) const override;
    bool hasExtension() const override;
    String getExtension() const override;
    String getRawExtension() const override;
    bool hasParentPath() const override;
    String getParentPath() const override;
    String getRawParentPath() const override;
    P<IURI> getParent() const override;
    P<IURI> getFolder() const override;
    bool hasQuery() const override;
    String getQuery() const override;
    String getRawQuery() const override;
    P<IConstEnum> getQueryParameterNames() const override;
    String getQueryParameter(const String& name) const override;
    bool hasFragment() const override;
    String getFragment() const override;
    String getRawFragment() const override;
    bool isRoot() const override;
    bool isInRoot() const override;
    void resolve(const IURI& base) override;
    void relativize(const IURI& base) override;
    P<IURI> clone() const override;
    String toASCIIString() const override;
    String toUTF8String() const override;
    bool equals(const IURI* other) const override;
    bool equals(const IURI& other) const override;
    bool operator==(const IURI& other) const override;

    // Every character that is not allowed, not above 127, not an ASCII letter or digit and
    // not one of - _ . ! ~ * ' ( ) becomes "%" and two upper-case hexadecimal digits; "%"
    // itself too. `allowed` may be null.
    static String escape(const String& text, const char16_t* allowed);
    static String escape(const String& text);
    // Replaces the escapes of characters whose code is at least `minimum`, in one pass;
    // escaped UTF-8 sequences become their characters, other bytes U+0080 to U+00FF.
    static String decode(const String& text, int minimum);
    // Every character above 127 as its percent-escaped UTF-8 bytes.
    static String encodeNonAscii(const String& text);
    // One to four escapes of the code point's UTF-8 bytes, as a Latin-1 String.
    static String encodeCharacter(char32_t codePoint);
    // Reads three characters from pos on (fewer at the end), advancing pos: "%" and two
    // hexadecimal digits give the byte 0 to 255, anything else -1.
    static int readEscape(const String& text, IString::Position& pos);
    // The decoded value of the first parameter whose name, ignoring case, stands at the
    // query's start or right after an "&", followed by "="; a null string when none does.
    static String getQueryParameter(const String& query, const String& name);
    // The raw path's segments (Strings) less one leading "/": a trailing "/" adds no empty
    // last segment, two adjacent slashes give an empty one.
    static P<IArray> getPathSegments(const IURI& uri);
    // Removes "." segments and each ".." with the segment before it, in place; a leading
    // ".." stays.
    static void removeDotSegments(String& path);

private:
    void parse(const String& text);
    void parseSchemeSpecificPart(const String& part);
    void parseAuthority();
    void computeDecoded();
    void computePathPieces();
    void rebuildSchemeSpecificPart();
    String text() const;

    String m_scheme;
    String m_rawSchemeSpecificPart;
    String m_schemeSpecificPart;
    String m_rawAuthority;
    String m_authority;
    String m_rawUserInfo;
    String m_userInfo;
    String m_host;
    String m_portText;
    int32_t m_port = -1;
    String m_rawPath;
    String m_path;
    String m_rawFileName;
    String m_fileName;
    String m_rawName;
    String m_name;
    String m_rawExtension;
    String m_extension;
    String m_rawParentPath;
    String m_parentPath;
    String m_rawQuery;
    String m_query;
    String m_rawFragment;
    String m_fragment;
    bool m_relative = true;
    bool m_hierarchical = true;
};

} // namespace tessel
