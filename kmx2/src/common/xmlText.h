#pragma once

#include "tessel/String.h"

#include <string>
#include <tinyxml.h>

namespace kmx2::common {

// The text as UTF-8 bytes, the encoding of every XML text of the media log.
std::string utf8Of(const tessel::String& text);
// The element printed with a tab per level of indentation and "\n" after each line.
std::string printElement(const TiXmlElement& element);

} // namespace kmx2::common
