#pragma once

#include "tessel/IURI.h"
#include "tessel/String.h"

#include <string>
#include <tinyxml.h>

namespace playlist::detail {

// The UTF-8 text of an element as a String; the null string when it has none.
tessel::String textOf(const TiXmlElement* element);
// An attribute as a String; the null string when it is absent.
tessel::String attributeOf(const TiXmlElement* element, const char* name);
// A child element holding the text.
TiXmlElement* addTextElement(TiXmlNode& parent, const char* name, const std::string& text);
// The node printed by TinyXML's printer, one tab a level, LF line ends.
std::string printed(const TiXmlNode& node);
// A duration in seconds from a text of milliseconds; -1 for no number or a negative one.
double secondsFromMilliseconds(const tessel::String& text);

} // namespace playlist::detail
