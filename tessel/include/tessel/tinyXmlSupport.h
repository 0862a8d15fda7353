#pragma once

#include <cstddef>
#include <mutex>
#include <string>

class TiXmlDocument;

namespace tessel {

// TinyXML's whitespace condensing is one switch for the whole process. Every parse and
// print of this library sets it and runs under this one lock, so that settings stores
// (condensing) and XML documents (keeping white space) on other threads do not change
// it under each other.
class CTinyXmlLock {
public:
    explicit CTinyXmlLock(bool condenseWhiteSpace);
    CTinyXmlLock(const CTinyXmlLock&) = delete;
    CTinyXmlLock& operator=(const CTinyXmlLock&) = delete;

private:
    std::lock_guard<std::mutex> m_lock;
};

// Elements may nest this deep in a text that is handed to TinyXML, whose parser, printer
// and our copies of its trees recurse once per level.
constexpr int kMaxXmlNesting = 256;

// Whether no element of the text nests deeper than kMaxXmlNesting. Comments, CDATA
// sections, processing instructions and quoted attribute values are skipped; the count
// errs on the deep side for broken text, which the parser refuses anyway.
bool isXmlNestingWithinLimit(const char* text, size_t length);

// Parses the text into the document. TinyXML copies a multi-byte character whole even when
// the text ends inside it, reading past the terminating zero; the copy it is given here
// ends in enough zeros for that. Run it under a CTinyXmlLock.
void parseTinyXml(TiXmlDocument& document, const std::string& text, int encoding);

} // namespace tessel
