#pragma once

#include "tessel/String.h"

#include <string>

namespace freedb {

namespace detail {
std::u16string wideOf(const tessel::String& text);
tessel::String stringOf(const std::u16string& text);
std::string utf8Of(const tessel::String& text);
tessel::String fromUtf8(const char* text);
tessel::String fromUtf8(const std::string& text);
} // namespace detail

tessel::String timeoutText();
tessel::String invalidReplyText();
tessel::String serverErrorText(int32_t code);

} // namespace freedb
