#pragma once

#include "tessel/IURI.h"

namespace vlm_lang {

// Logs "error while loading '<path>'" as an error of the language code.
void logLoadError(const tessel::IURI& uri);

} // namespace vlm_lang
