#pragma once

#include "tessel/CCharacterTables.h"

namespace tessel {

// The library's built-in tables, made by tessel/tools/make_character_tables.py.
SCharacterTableData getBuiltinCharacterTableData();

} // namespace tessel
