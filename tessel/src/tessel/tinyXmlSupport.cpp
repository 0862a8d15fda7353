#include "tessel/tinyXmlSupport.h"

#include <cstring>
#include <tinyxml.h>

namespace tessel {

namespace {

std::mutex& tinyXmlMutex() {
    static std::mutex mutex;
    return mutex;
}

bool startsWith(const char* p, const char* end, const char* prefix) {
    size_t length = std::strlen(prefix);
    return size_t(end - p) >= length && std::memcmp(p, prefix, length) == 0;
}

// The position behind the first `terminator` at or after p, or the end.
const char* skipPast(const char* p, const char* end, const char* terminator) {
    size_t length = std::strlen(terminator);
    for (; p < end; ++p) {
        if (size_t(end - p) >= length && std::memcmp(p, terminator, length) == 0)
            return p + length;
    }
    return end;
}

} // namespace

CTinyXmlLock::CTinyXmlLock(bool condenseWhiteSpace) : m_lock(tinyXmlMutex()) {
    TiXmlBase::SetCondenseWhiteSpace(condenseWhiteSpace);
}

bool isXmlNestingWithinLimit(const char* text, size_t length) {
    const char* p = text;
    const char* end = text + length;
    int depth = 0;
    while (p < end) {
        if (*p != '<') {
            ++p;
            continue;
        }
        if (startsWith(p, end, "<!--")) {
            p = skipPast(p + 4, end, "-->");
        } else if (startsWith(p, end, "<![CDATA[")) {
            p = skipPast(p + 9, end, "]]>");
        } else if (startsWith(p, end, "<?")) {
            p = skipPast(p + 2, end, "?>");
        } else if (startsWith(p, end, "<!")) {
            p = skipPast(p + 2, end, ">");
        } else if (startsWith(p, end, "</")) {
            if (depth > 0)
                --depth;
            p = skipPast(p + 2, end, ">");
        } else {
            char quote = 0;
            char last = 0;
            for (++p; p < end; ++p) {
                if (quote) {
                    if (*p == quote)
                        quote = 0;
                } else if (*p == '"' || *p == '\'') {
                    quote = *p;
                } else if (*p == '>') {
                    break;
                } else if (*p == '<') {
                    // Broken markup: the next tag starts here.
                    break;
                }
                if (!quote && *p != '>')
                    last = *p;
            }
            bool empty = p < end && *p == '>' && last == '/';
            if (p < end && *p == '>')
                ++p;
            if (!empty && ++depth > kMaxXmlNesting)
                return false;
        }
    }
    return true;
}

void parseTinyXml(TiXmlDocument& document, const std::string& text, int encoding) {
    // A UTF-8 character is at most four bytes: three more zeros cover any cut one.
    std::string padded;
    padded.reserve(text.size() + 4);
    padded.append(text).append(4, '\0');
    document.Parse(padded.c_str(), nullptr, TiXmlEncoding(encoding));
}

} // namespace tessel
