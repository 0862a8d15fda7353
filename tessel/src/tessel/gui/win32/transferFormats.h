#pragma once

#include "tessel/IMultiFormatData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How multi-format data travel between programs on the desktop: files as a URI list,
// one link as Mozilla's UTF-16 link format, and any object as a token that only this
// process can turn back into the object.
namespace tessel::win32 {

inline constexpr const char* kFileListFormat = "text/uri-list";
inline constexpr const char* kLinkFormat = "text/x-moz-url";
inline constexpr const char* kObjectFormatPrefix = "application/x-tessel-objectptr;";

enum class ETransferKind { fileList, link, object };

// One format offered for a format of the source.
struct SOfferedFormat {
    ETransferKind kind;
    // The name the desktop sees.
    std::string name;
    String contentType;
    String format;
};

// What a source offers, in this order per source format: the file list, the link, the
// object. CCastError for a format name, a "uri" string or a "multipleURIs" list (or one
// of its elements) of the wrong kind.
std::vector<SOfferedFormat> collectOffer(IMultiFormatData* source);

// "application/x-tessel-objectptr;contentType=<escaped>&format=<escaped>".
std::string objectFormatName(const String& contentType, const String& format);
// The two names of an object format name, unescaped; none for any other name.
std::optional<std::pair<String, String>> parseObjectFormatName(const std::string& name);

// The bytes of an offered format as the source holds it now; none when the source no
// longer has data of the offered kind. Object tokens are given by the caller.
std::optional<std::vector<uint8_t>> renderFileList(IMultiFormatData* source, const SOfferedFormat& offered);
std::optional<std::vector<uint8_t>> renderLink(IMultiFormatData* source, const SOfferedFormat& offered);

// One format as received: its name and bytes.
struct SReceivedFormat {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The URIs of a URI list (comments and empty lines left out).
std::vector<std::string> parseUriList(const std::string& text);
// The link of the UTF-16 link format: the text up to the first line end or zero.
String parseLink(const std::vector<uint8_t>& bytes);

} // namespace tessel::win32
