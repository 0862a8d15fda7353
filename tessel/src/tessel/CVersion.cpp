#include "tessel/CVersion.h"

#include "tessel/CException.h"
#include "tessel/CStringFormat.h"
#include "tessel/CStringTokenizerEnum.h"
#include "tessel/stringConv.h"
#include "tessel/stringOperators.h"

namespace tessel {

namespace {

[[noreturn]] void throwTooManyParts(const String& text) {
    String message = String::concat("Error parsing version: more than four parts in '", text);
    appendString(message, "'");
    throw CParseError(message);
}

} // namespace

CVersion::CVersion(int32_t major, int32_t minor, int32_t release, int32_t build)
    : m_major(major), m_minor(minor), m_release(release), m_build(build) {}

CVersion::CVersion(const CVersion& other)
    : CObject(other), m_major(other.m_major), m_minor(other.m_minor), m_release(other.m_release),
      m_build(other.m_build) {}

CVersion::CVersion(const String& text) {
    parse(text);
}

CVersion::CVersion(const String& text, const CVersion& fallback) {
    try {
        parse(text);
    } catch (const CException&) {
        m_major = fallback.m_major;
        m_minor = fallback.m_minor;
        m_release = fallback.m_release;
        m_build = fallback.m_build;
    }
}

CVersion& CVersion::operator=(const CVersion& other) {
    m_major = other.m_major;
    m_minor = other.m_minor;
    m_release = other.m_release;
    m_build = other.m_build;
    return *this;
}

void CVersion::parse(const String& text) {
    int32_t parts[4] = {0, 0, 0, 0};
    P<CStringTokenizerEnum> tokens = make<CStringTokenizerEnum>(text, u'.');
    int32_t count = 0;
    while (tokens->hasMoreElements()) {
        String piece = tokens->next();
        if (count == 4)
            throwTooManyParts(text);
        parts[count++] = parseInt(piece, 10);
    }
    m_major = parts[0];
    m_minor = parts[1];
    m_release = parts[2];
    m_build = parts[3];
}

String CVersion::toString() {
    CStringFormat format("%d.%d.%d.%d");
    format.pushInt(m_major).pushInt(m_minor).pushInt(m_release).pushInt(m_build);
    return format.getString();
}

COSVersionInfo::COSVersionInfo(const String& description, int32_t major, int32_t minor, int32_t release,
                               int32_t build)
    : CVersion(major, minor, release, build), m_description(description) {}

} // namespace tessel
