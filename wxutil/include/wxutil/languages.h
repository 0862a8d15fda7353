#pragma once

// The language constants, and the wx language manager registered as a listener of the
// language manager from the static initialisation of every unit that includes this.
#include "vlm_lang/languageConstants.h"
#include "wxutil/CLanguageManager.h"

namespace {
[[maybe_unused]] const bool s_wxLanguageManagerRegistered = IniWXLanguageManager::_init();
} // namespace
