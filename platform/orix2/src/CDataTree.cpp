#include "CDataTree.h"

#include "CImageSource.h"
#include "Object.h"

#include <charconv>

namespace orix2 {

namespace {

constexpr char kScheme[] = "orix2extent://";
// A file of ISO 9660 has at most a few thousand sections even at the largest sizes.
constexpr size_t kMaxExtents = 65536;

bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

template <class T> bool parseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && next == end && !text.empty();
}

} // namespace

int64_t timeFromUnix(int64_t seconds) {
    // 1900 to 1970, and a range that keeps the product within 64 bits.
    constexpr int64_t kEpochOffset = 2208988800;
    constexpr int64_t kLimit = 90000000000;
    if (seconds < -kEpochOffset)
        seconds = -kEpochOffset;
    if (seconds > kLimit)
        seconds = kLimit;
    return (seconds + kEpochOffset) * 100000000;
}

std::u16string extentUri(const CDataTree& tree, const SEntry& entry) {
    if (entry.folder || !entry.readable)
        return std::u16string();
    std::string text = kScheme;
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : tree.imagePath) {
        if (isUnreserved(c)) {
            text.push_back(char(c));
        } else {
            text.push_back('%');
            text.push_back(hex[c >> 4]);
            text.push_back(hex[c & 15]);
        }
    }
    text += "?track=" + std::to_string(tree.trackNumber);
    for (const SExtent& extent : entry.extents)
        text += "&extent=" + std::to_string(extent.block) + ":" + std::to_string(extent.size);
    return utf16FromUTF8(text);
}

bool parseExtentUri(const std::string& uri, SExtentUri& result) {
    if (uri.compare(0, sizeof(kScheme) - 1, kScheme) != 0)
        return false;
    const size_t query = uri.find('?');
    if (query == std::string::npos)
        return false;
    std::string path;
    for (size_t i = sizeof(kScheme) - 1; i < query; ++i) {
        if (uri[i] == '%') {
            if (i + 2 >= query)
                return false;
            const int high = hexValue(uri[i + 1]);
            const int low = hexValue(uri[i + 2]);
            if (high < 0 || low < 0)
                return false;
            path.push_back(char(high * 16 + low));
            i += 2;
        } else {
            path.push_back(uri[i]);
        }
    }
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
        return false;
    result = SExtentUri();
    result.imagePath = path;
    bool haveTrack = false;
    size_t start = query + 1;
    while (start <= uri.size()) {
        size_t end = uri.find('&', start);
        if (end == std::string::npos)
            end = uri.size();
        const std::string parameter = uri.substr(start, end - start);
        const size_t equals = parameter.find('=');
        if (equals == std::string::npos)
            return false;
        const std::string name = parameter.substr(0, equals);
        const std::string value = parameter.substr(equals + 1);
        if (name == "track") {
            if (!parseNumber(value, result.trackNumber))
                return false;
            haveTrack = true;
        } else if (name == "extent") {
            const size_t colon = value.find(':');
            SExtent extent;
            if (colon == std::string::npos || !parseNumber(value.substr(0, colon), extent.block) ||
                !parseNumber(value.substr(colon + 1), extent.size) || result.extents.size() >= kMaxExtents)
                return false;
            result.extents.push_back(extent);
        } else {
            return false;
        }
        start = end + 1;
    }
    return haveTrack;
}

} // namespace orix2
