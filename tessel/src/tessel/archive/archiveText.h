#pragma once

#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>
#include <string>

namespace tessel::archive {

// The text as UTF-8 bytes; empty for a null string.
std::string utf8Of(const String& text);
// Text joined from pieces.
String join(const String& first, const String& second);
String join(const String& first, const String& second, const String& third);
// The text form of a URI, empty for none.
String uriText(const IURI* uri);
// "zipfile:/<name>?offset=<offset>#<archive URI text>".
P<IURI> makeEntryURI(const String& name, uint64_t offset, const String& archive);
// The entry's folder test and name, read from its URI.
bool isFolderURI(const IURI* uri);
String entryName(const IURI* uri);

} // namespace tessel::archive
