#include "tessel/CURI.h"

#include "tessel/CArray.h"
#include "tessel/isDigits.h"
#include "tessel/stringConv.h"

#include "uriText.h"

#include <string>

namespace tessel {

using uriText::codePoints;
using uriText::sliceOf;
using uriText::wideString;

namespace {

constexpr char16_t kUserInfoAllowed[] = u";:,&=+$";
constexpr char16_t kPathAllowed[] = u";:,/@&=+$";
constexpr char16_t kQueryAllowed[] = u";:,/?@&=+$";

size_t findOr(size_t found, size_t fallback) {
    return found == std::u32string::npos ? fallback : found;
}

void appendText(std::u32string& out, const String& text) {
    out += codePoints(text);
}

} // namespace

CURI::CURI() = default;

CURI::CURI(const String& text) {
    parse(text);
}

CURI::CURI(const CURI& other) : IBase(other), IURI(other), CObject(other) {
    assign(other);
}

CURI::CURI(const IURI& other) {
    assign(other);
}

CURI::CURI(const IURI& base, const IURI& reference) {
    assign(reference);
    resolve(base);
}

CURI::CURI(const String& scheme, const String& path, const String& host, const String& port,
           const String& userInfo, const String& query, const String& fragment) {
    // The port is checked first: a bad one leaves no object behind.
    m_port = port->isNull() ? -1 : static_cast<int32_t>(parseUIntWhole(port, 10));
    m_scheme = scheme;
    m_relative = scheme->isNull();
    m_hierarchical = true;
    m_rawUserInfo = escape(userInfo, kUserInfoAllowed);
    m_host = host;
    m_portText = port;
    if (!userInfo->isNull() || !host->isNull() || !port->isNull()) {
        std::u32string authority;
        if (!userInfo->isNull()) {
            appendText(authority, m_rawUserInfo);
            authority.push_back('@');
        }
        appendText(authority, host);
        if (!port->isNull()) {
            authority.push_back(':');
            appendText(authority, port);
        }
        m_rawAuthority = wideString(authority);
    }
    if (!path->isNull()) {
        String full = path;
        if (!host->isNull() && !path->startsWith(u"/"))
            full = String(path->prepend(u"/"));
        m_rawPath = escape(full, kPathAllowed);
        removeDotSegments(m_rawPath);
        computePathPieces();
    }
    m_rawQuery = escape(query, kQueryAllowed);
    m_rawFragment = escape(fragment, kQueryAllowed);
    rebuildSchemeSpecificPart();
    computeDecoded();
}

CURI& CURI::operator=(const CURI& other) {
    assign(other);
    return *this;
}

void CURI::assign(const IURI& other) {
    m_scheme = other.getScheme();
    m_rawSchemeSpecificPart = other.getRawSchemeSpecificPart();
    m_schemeSpecificPart = other.getSchemeSpecificPart();
    m_rawAuthority = other.getRawAuthority();
    m_authority = other.getAuthority();
    m_rawUserInfo = other.getRawUserInfo();
    m_userInfo = other.getUserInfo();
    m_host = other.getHost();
    m_portText = other.getPortText();
    m_port = other.getPort();
    m_rawPath = other.getRawPath();
    m_path = other.getPath();
    m_rawFileName = other.getRawFileName();
    m_fileName = other.getFileName();
    m_rawName = other.getRawName();
    m_name = other.getName();
    m_rawExtension = other.getRawExtension();
    m_extension = other.getExtension();
    m_rawParentPath = other.getRawParentPath();
    m_parentPath = other.getParentPath();
    m_rawQuery = other.getRawQuery();
    m_query = other.getQuery();
    m_rawFragment = other.getRawFragment();
    m_fragment = other.getFragment();
    m_relative = other.isRelative();
    m_hierarchical = other.isHierarchical();
}

void CURI::setQuery(const String& query) {
    m_query = query;
    m_rawQuery = escape(query, kQueryAllowed);
    rebuildSchemeSpecificPart();
    m_schemeSpecificPart = decode(m_rawSchemeSpecificPart, 0);
}

void CURI::parse(const String& text) {
    if (text->isNull())
        return;
    // Escaped UTF-8 becomes characters at once; escapes of ASCII stay as written.
    const String source = decode(toTerminatedWChar(text), 128);
    const std::u32string c = codePoints(source);
    const size_t delimiter = c.find_first_of(U":/?#");
    if (delimiter != std::u32string::npos && c[delimiter] == ':') {
        m_scheme = sliceOf(source, 0, delimiter);
        m_relative = false;
        parseSchemeSpecificPart(sliceOf(source, delimiter + 1, c.size()));
    } else {
        m_relative = true;
        parseSchemeSpecificPart(source);
    }
    computePathPieces();
    computeDecoded();
}

void CURI::parseSchemeSpecificPart(const String& part) {
    m_rawSchemeSpecificPart = part;
    const std::u32string c = codePoints(part);
    const bool slash = !c.empty() && c[0] == '/';
    if (!slash && !m_relative) {
        m_hierarchical = false;
        m_rawPath = part;
        return;
    }
    m_hierarchical = true;
    size_t p = 0;
    bool relativePath = false;
    if (c.size() >= 2 && c[0] == '/' && c[1] == '/') {
        const size_t end = findOr(c.find_first_of(U"/?#", 2), c.size());
        m_rawAuthority = sliceOf(part, 2, end);
        parseAuthority();
        p = end;
    } else {
        relativePath = m_relative && !slash;
    }
    if ((p < c.size() && c[p] == '/') || relativePath) {
        const size_t end = findOr(c.find_first_of(U"?#", p), c.size());
        if (end > p)
            m_rawPath = sliceOf(part, p, end);
        p = end;
    }
    if (p < c.size() && c[p] == '?') {
        const size_t end = findOr(c.find(U'#', p + 1), c.size());
        m_rawQuery = sliceOf(part, p + 1, end);
        p = end;
    }
    if (p < c.size() && c[p] == '#')
        m_rawFragment = sliceOf(part, p + 1, c.size());
}

void CURI::parseAuthority() {
    m_host = String();
    m_portText = String();
    m_port = -1;
    if (m_rawAuthority->isNull()) {
        m_rawUserInfo = String();
        return;
    }
    const std::u32string c = codePoints(m_rawAuthority);
    size_t hostStart = 0;
    const size_t at = c.find(U'@');
    if (at != std::u32string::npos) {
        m_rawUserInfo = sliceOf(m_rawAuthority, 0, at);
        hostStart = at + 1;
    }
    const size_t last = c.find_last_of(U":]");
    if (last != std::u32string::npos && last >= hostStart && c[last] == ':') {
        m_host = sliceOf(m_rawAuthority, hostStart, last);
        m_portText = sliceOf(m_rawAuthority, last + 1, c.size());
    } else {
        m_host = sliceOf(m_rawAuthority, hostStart, c.size());
    }
    if (m_portText->isNull())
        return;
    if (isDigits(m_portText)) {
        m_port = parseIntOrDefault(m_portText, -1, 10);
    } else {
        // Not a server authority: the text keeps it, the server parts go.
        m_host = String();
        m_rawUserInfo = String();
        m_portText = String();
    }
}

void CURI::computeDecoded() {
    m_schemeSpecificPart = decode(m_rawSchemeSpecificPart, 0);
    m_authority = decode(m_rawAuthority, 0);
    m_userInfo = decode(m_rawUserInfo, 0);
    m_path = decode(m_rawPath, 0);
    if (!m_path->isNull())
        removeDotSegments(m_path);
    m_fileName = decode(m_rawFileName, 0);
    m_name = decode(m_rawName, 0);
    m_extension = decode(m_rawExtension, 0);
    m_parentPath = decode(m_rawParentPath, 0);
    m_query = decode(m_rawQuery, 0);
    m_fragment = decode(m_rawFragment, 0);
}

void CURI::computePathPieces() {
    m_rawFileName = String();
    m_rawName = String();
    m_rawExtension = String();
    m_rawParentPath = String();
    if (m_rawPath->isNull())
        return;
    const std::u32string c = codePoints(m_rawPath);
    if (!c.empty() && c.back() == '/') {
        size_t k = 0;
        if (c.size() >= 2) {
            k = c.find_last_of(U'/', c.size() - 2);
            if (k == std::u32string::npos)
                return;
            m_rawName = sliceOf(m_rawPath, k + 1, c.size() - 1);
        }
        m_rawParentPath = sliceOf(m_rawPath, 0, k + 1);
        return;
    }
    const size_t k = c.find_last_of(U'/');
    const size_t nameStart = k == std::u32string::npos ? 0 : k + 1;
    m_rawFileName = sliceOf(m_rawPath, nameStart, c.size());
    m_rawName = m_rawFileName;
    const size_t dot = c.find_last_of(U'.');
    if (dot != std::u32string::npos && dot >= nameStart)
        m_rawExtension = sliceOf(m_rawPath, dot, c.size());
    if (k != std::u32string::npos)
        m_rawParentPath = sliceOf(m_rawPath, 0, k + 1);
}

void CURI::rebuildSchemeSpecificPart() {
    std::u32string part;
    if (!m_rawAuthority->isNull()) {
        part += U"//";
        appendText(part, m_rawAuthority);
    }
    appendText(part, m_rawPath);
    if (!m_rawQuery->isNull()) {
        part.push_back('?');
        appendText(part, m_rawQuery);
    }
    if (!m_rawFragment->isNull()) {
        part.push_back('#');
        appendText(part, m_rawFragment);
    }
    m_rawSchemeSpecificPart = wideString(part);
}

String CURI::text() const {
    std::u32string out;
    if (!m_scheme->isNull()) {
        appendText(out, m_scheme);
        out.push_back(':');
    }
    if (!m_rawAuthority->isNull()) {
        out += U"//";
        appendText(out, m_rawAuthority);
    }
    appendText(out, m_rawPath);
    if (!m_rawQuery->isNull()) {
        out.push_back('?');
        appendText(out, m_rawQuery);
    }
    if (!m_rawFragment->isNull()) {
        out.push_back('#');
        appendText(out, m_rawFragment);
    }
    return wideString(out);
}

String CURI::toString() {
    return text();
}

bool CURI::isEmpty() const {
    return m_scheme->isNull() && m_userInfo->isNull() && m_host->isNull() && m_portText->isNull() &&
           m_query->isNull() && m_fragment->isNull() && m_path->isEmpty();
}

bool CURI::isRelative() const {
    return m_relative;
}

bool CURI::isHierarchical() const {
    return m_hierarchical;
}

bool CURI::isFolder() const {
    return !m_path->isNull() && m_path->endsWith(u"/");
}

bool CURI::hasScheme() const {
    return !m_scheme->isNull();
}

bool CURI::isScheme(const String& scheme) const {
    return !m_scheme->isNull() && m_scheme->equalsNoCase(scheme);
}

String CURI::getScheme() const {
    return m_scheme;
}

String CURI::getSchemeSpecificPart() const {
    return m_schemeSpecificPart;
}

String CURI::getRawSchemeSpecificPart() const {
    return m_rawSchemeSpecificPart;
}

bool CURI::hasAuthority() const {
    return !m_authority->isNull();
}

String CURI::getAuthority() const {
    return m_authority;
}

String CURI::getRawAuthority() const {
    return m_rawAuthority;
}

bool CURI::hasUserInfo() const {
    return !m_userInfo->isNull();
}

String CURI::getUserInfo() const {
    return m_userInfo;
}

String CURI::getRawUserInfo() const {
    return m_rawUserInfo;
}

bool CURI::hasHost() const {
    return !m_host->isNull();
}

String CURI::getHost() const {
    return m_host;
}

bool CURI::hasPort() const {
    return !m_portText->isNull();
}

String CURI::getPortText() const {
    return m_portText;
}

int32_t CURI::getPort() const {
    return m_port;
}

bool CURI::hasPath() const {
    return !m_path->isNull();
}

String CURI::getPath() const {
    return m_path;
}

String CURI::getRawPath() const {
    return m_rawPath;
}

bool CURI::hasFileName() const {
    return !m_fileName->isNull();
}

String CURI::getFileName() const {
    return m_fileName;
}

String CURI::getRawFileName() const {
    return m_rawFileName;
}

bool CURI::hasName() const {
    return !m_name->isNull();
}

String CURI::getName() const {
    return m_name;
}

String CURI::getRawName() const {
    return m_rawName;
}

bool CURI::isExtension(const String& extension) const {
    if (m_extension->isNull())
        return extension->isEmpty();
    return m_extension->equalsNoCase(extension);
}

bool CURI::hasExtension() const {
    return !m_extension->isNull();
}

String CURI::getExtension() const {
    return m_extension;
}

String CURI::getRawExtension() const {
    return m_rawExtension;
}

bool CURI::hasParentPath() const {
    return !m_parentPath->isNull();
}

String CURI::getParentPath() const {
    return m_parentPath;
}

String CURI::getRawParentPath() const {
    return m_rawParentPath;
}

P<IURI> CURI::getParent() const {
    if (m_parentPath->isNull())
        return nullptr;
    return make<CURI>(m_scheme, m_parentPath, m_host, m_portText, m_userInfo, m_query, m_fragment);
}

P<IURI> CURI::getFolder() const {
    if (isFolder())
        return clone();
    return getParent();
}

bool CURI::hasQuery() const {
    return !m_query->isNull();
}

String CURI::getQuery() const {
    return m_query;
}

String CURI::getRawQuery() const {
    return m_rawQuery;
}

bool CURI::hasFragment() const {
    return !m_fragment->isNull();
}

String CURI::getFragment() const {
    return m_fragment;
}

String CURI::getRawFragment() const {
    return m_rawFragment;
}

bool CURI::isRoot() const {
    return !m_path->isNull() && m_path->equals(u"/");
}

bool CURI::isInRoot() const {
    return !m_parentPath->isNull() && m_parentPath->equals(u"/");
}

P<IURI> CURI::clone() const {
    return make<CURI>(*this);
}

String CURI::toASCIIString() const {
    return encodeNonAscii(text());
}

String CURI::toUTF8String() const {
    return toTerminatedUTF8(text());
}

bool CURI::equals(const IURI* other) const {
    return other && equals(*other);
}

bool CURI::equals(const IURI& other) const {
    // The text form is the IBase's; reading it changes nothing.
    return text() == const_cast<IURI&>(other).toString();
}

bool CURI::operator==(const IURI& other) const {
    return equals(other);
}

} // namespace tessel
