#pragma once

#include "tessel/IString.h"
#include "tessel/String.h"

#include <string>
#include <vector>

// The argument forms of the string operations, decoded into code points once.
namespace tessel::stringArguments {

std::u32string decode(const char* text);
std::u32string decode(const char16_t* text);
std::u32string decode(const String& text);
std::u32string decode(char32_t character);
std::u32string decode(const TextRef<char>& set);
std::u32string decode(const TextRef<char16_t>& set);
std::u32string decode(const TextRef<char32_t>& set);
std::vector<std::u32string> decode(const TextList<const char*>& texts);
std::vector<std::u32string> decode(const TextList<const char16_t*>& texts);
std::vector<std::u32string> decode(const TextList<String>& texts);

} // namespace tessel::stringArguments
