#pragma once

#include <cstdint>
#include <string>

class TiXmlDocument;

namespace kiln {

// Larger description files are refused before they are read.
constexpr int64_t kMaxXmlFileSize = 16 * 1024 * 1024;

// Loads an XML file (UTF-8 path) into the document as TinyXML's own file loading does,
// line ends made "\n" and the encoding detected, but refuses files over kMaxXmlFileSize
// and elements nested deeper than the base library's limit, and parses under the base
// library's TinyXML lock. False for any failure; the document's error row is set only
// when the parser itself failed.
bool loadXmlFile(TiXmlDocument& document, const std::string& path);

} // namespace kiln
