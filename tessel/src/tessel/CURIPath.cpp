#include "tessel/CURI.h"

#include "tessel/CArray.h"

#include "uriText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tessel {

using uriText::codePoints;
using uriText::sameOrNew;
using uriText::sliceOf;
using uriText::wideString;

namespace {

constexpr size_t npos = std::u32string::npos;

// The first occurrence at or after `from` of the text as a whole segment: starting at the
// path's start or right after a "/", ending at its end or right before a "/".
size_t findSegment(const std::u32string& path, const std::u32string& segment, size_t from) {
    for (size_t p = path.find(segment, from); p != npos; p = path.find(segment, p + 1)) {
        const size_t end = p + segment.size();
        if ((p == 0 || path[p - 1] == '/') && (end == path.size() || path[end] == '/'))
            return p;
    }
    return npos;
}

void removeDots(std::u32string& path) {
    for (size_t p = findSegment(path, U".", 0); p != npos; p = findSegment(path, U".", 0))
        path.erase(p, p + 1 == path.size() ? 1 : 2);
    size_t floor = 0;
    for (size_t p = findSegment(path, U"..", floor); p != npos; p = findSegment(path, U"..", floor)) {
        if (p == floor || (p == floor + 1 && path[floor] == '/')) {
            // Nothing before it to remove: the ".." stays.
            floor = p + 2;
            continue;
        }
        size_t start = floor;
        if (p >= 2) {
            const size_t slash = path.find_last_of(U'/', p - 2);
            if (slash != npos && slash >= floor)
                start = slash + 1;
        }
        size_t end = p + 2;
        if (end < path.size() && path[end] == '/')
            ++end;
        path.erase(start, end - start);
    }
}

// The raw path split at "/" after one leading "/"; a final "/" opens no segment.
std::vector<std::u32string> segmentsOf(const String& rawPath) {
    std::vector<std::u32string> segments;
    if (rawPath->isNull())
        return segments;
    std::u32string path = codePoints(rawPath);
    if (!path.empty() && path[0] == '/')
        path.erase(0, 1);
    size_t start = 0;
    while (start < path.size()) {
        const size_t slash = path.find(U'/', start);
        if (slash == npos) {
            segments.push_back(path.substr(start));
            break;
        }
        segments.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return segments;
}

// The pieces of a raw query between "&", empty ones left out.
std::vector<std::pair<size_t, size_t>> queryPieces(const std::u32string& query) {
    std::vector<std::pair<size_t, size_t>> pieces;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find(U'&', start);
        if (end == npos)
            end = query.size();
        if (end > start)
            pieces.emplace_back(start, end);
        start = end + 1;
    }
    return pieces;
}

} // namespace

void CURI::removeDotSegments(String& path) {
    if (path->isNull())
        return;
    const std::u32string original = codePoints(path);
    std::u32string cleaned = original;
    removeDots(cleaned);
    path = sameOrNew(path, original, cleaned);
}

P<IArray> CURI::getPathSegments(const IURI& uri) {
    P<IArray> result = newArray(10);
    for (const std::u32string& segment : segmentsOf(uri.getRawPath())) {
        String text = wideString(segment);
        result->add(text.get());
    }
    return result;
}

void CURI::resolve(const IURI& base) {
    if (!m_relative)
        return;
    if (m_scheme->isNull() && m_authority->isNull() && m_path->isNull() && m_query->isNull()) {
        const String rawFragment = m_rawFragment;
        const String fragment = m_fragment;
        assign(base);
        m_rawFragment = rawFragment;
        m_fragment = fragment;
        rebuildSchemeSpecificPart();
        m_schemeSpecificPart = decode(m_rawSchemeSpecificPart, 0);
    } else {
        if (base.hasScheme())
            m_scheme = base.getScheme();
        if (m_authority->isNull()) {
            const String baseAuthority = base.getRawAuthority();
            if (!baseAuthority->isNull())
                m_rawAuthority = baseAuthority;
            if (m_rawPath->isNull() || !m_rawPath->startsWith(u"/")) {
                String basePath = base.getRawPath();
                // Behind an authority a path begins with "/", or the text would run the
                // path into the host: a base without path counts as the root there.
                if (basePath->isNull() && !m_rawAuthority->isNull() && !m_rawPath->isNull())
                    basePath = u"/";
                if (!basePath->isNull()) {
                    std::u32string merged = codePoints(basePath);
                    const size_t slash = merged.find_last_of(U'/');
                    merged.erase(slash == npos ? 0 : slash + 1);
                    merged += codePoints(m_rawPath);
                    removeDots(merged);
                    m_rawPath = wideString(merged);
                }
                computePathPieces();
            }
            rebuildSchemeSpecificPart();
            parseAuthority();
            computeDecoded();
        }
    }
    m_relative = m_scheme->isNull();
}

void CURI::relativize(const IURI& base) {
    if (m_relative || !base.hasScheme() || !m_scheme->equals(base.getScheme()))
        return;
    const std::vector<std::u32string> own = segmentsOf(m_rawPath);
    const std::vector<std::u32string> other = segmentsOf(base.getRawPath());
    const size_t m = std::min(own.size(), other.size());
    size_t common = 0;
    while (common < m && own[common] == other[common])
        ++common;
    if (common == 0 && !base.isRoot())
        return;
    // Every base segment counts as a folder level, its last one included.
    std::u32string path;
    for (size_t i = common; i < other.size(); ++i)
        path += U"../";
    for (size_t i = common; i < own.size(); ++i) {
        path += own[i];
        path.push_back('/');
    }
    if (!isFolder() && !path.empty())
        path.pop_back();
    m_rawPath = wideString(path);
    m_scheme = String();
    m_rawAuthority = String();
    m_relative = true;
    parseAuthority();
    computePathPieces();
    rebuildSchemeSpecificPart();
    computeDecoded();
}

P<IConstEnum> CURI::getQueryParameterNames() const {
    P<IArray> names = newArray(10);
    // Split before decoding, so an escaped "&" or "=" stays inside its name or value.
    const std::u32string query = codePoints(m_rawQuery);
    for (const auto& [start, end] : queryPieces(query)) {
        const size_t equals = query.find(U'=', start);
        const size_t nameEnd = equals < end ? equals : end;
        String name = decode(sliceOf(m_rawQuery, start, nameEnd), 0);
        names->add(name.get());
    }
    return names->getConstEnum();
}

String CURI::getQueryParameter(const String& name) const {
    const std::u32string query = codePoints(m_rawQuery);
    for (const auto& [start, end] : queryPieces(query)) {
        const size_t equals = query.find(U'=', start);
        if (equals >= end)
            continue;
        if (decode(sliceOf(m_rawQuery, start, equals), 0)->equalsNoCase(name))
            return decode(sliceOf(m_rawQuery, equals + 1, end), 0);
    }
    return String();
}

String CURI::getQueryParameter(const String& query, const String& name) {
    if (query->isNull())
        return String();
    const std::u32string text = codePoints(query);
    const std::u32string wanted = codePoints(name);
    size_t p = 0;
    for (;;) {
        const size_t after = p + wanted.size();
        if (after < text.size() && text[after] == '=' && query->startsWithNoCase(name, static_cast<int32_t>(p))) {
            const size_t end = std::min(text.find(U'&', after + 1), text.size());
            return decode(sliceOf(query, after + 1, end), 0);
        }
        const size_t amp = text.find(U'&', p);
        if (amp == npos)
            return String();
        p = amp + 1;
    }
}

} // namespace tessel
