#pragma once

#include "tessel/CObject.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// A four-part version number (major, minor, release, build), written as "1.2.3.4".
class CVersion : public CObject {
public:
    CVersion() = default;
    CVersion(int32_t major, int32_t minor, int32_t release, int32_t build);
    CVersion(const CVersion& other);
    // Dotted decimal text; parts the text leaves out are 0 ("5.1" is 5.1.0.0). A part that
    // is not a whole decimal number, or more than four parts, raise CParseError.
    explicit CVersion(const String& text);
    // As above, but text that is no version gives the fallback's numbers.
    CVersion(const String& text, const CVersion& fallback);
    CVersion& operator=(const CVersion& other);

    int32_t getMajor() const { return m_major; }
    int32_t getMinor() const { return m_minor; }
    int32_t getRelease() const { return m_release; }
    int32_t getBuild() const { return m_build; }

    String toString() override;

private:
    void parse(const String& text);

    int32_t m_major = 0;
    int32_t m_minor = 0;
    int32_t m_release = 0;
    int32_t m_build = 0;
};

// The operating system's version and its descriptive text; the text is not part of toString.
class COSVersionInfo : public CVersion {
public:
    COSVersionInfo(const String& description, int32_t major, int32_t minor, int32_t release, int32_t build);

    String getDescription() const { return m_description; }

private:
    String m_description;
};

} // namespace tessel
