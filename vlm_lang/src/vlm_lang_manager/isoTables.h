#pragma once

#include <cstdint>

namespace vlm_lang {

// One row of the ISO 639-2 list: the code column ("deu", "ger/deu" or "qaa-qtz"), the
// ISO 639-1 code (empty when none) and the English name or names.
struct SLanguageRow {
    const char16_t* code3;
    const char16_t* code2;
    const char16_t* name;
};

// One row of the ISO 3166-1 list: the alpha-2 code and the English short name.
struct SCountryRow {
    const char16_t* code;
    const char16_t* name;
};

extern const SLanguageRow LANGUAGE_TABLE[];
extern const int32_t LANGUAGE_TABLE_SIZE;
extern const SCountryRow COUNTRY_TABLE[];
extern const int32_t COUNTRY_TABLE_SIZE;

} // namespace vlm_lang
