#pragma once

#include "tessel/String.h"

#include <string>

namespace subtitle::detail {

std::string utf8Of(const tessel::String& text);
tessel::String stringOf(const std::string& utf8);

} // namespace subtitle::detail
