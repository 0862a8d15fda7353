#pragma once

#include "tessel/String.h"

#include <cstdint>

namespace vlm_lang {

// A language identifier: a language of the built-in ISO 639-2 table and, independently,
// a country of the built-in ISO 3166-1 table. The texts point into those static tables,
// so an identifier is a plain value that never allocates.
struct SLanguage {
    enum EFindKind : int32_t {
        byLanguageName = 0,
        byLanguageCode2 = 1,
        byLanguageCode3 = 2,
        byCountryName = 3,
        byCountryCode = 4,
        // A tag such as de-DE: language code (two or three letters) and country code.
        byTag = 5
    };

    // The default identifier: valid, without language and country; its text is empty.
    SLanguage() = default;
    SLanguage(const char16_t* text, int32_t kind) { find(text, kind); }

    // Builds the identifier from the text; on failure it is invalid (a tag whose language
    // was found but whose country was not keeps the language).
    void find(const char16_t* text, int32_t kind);

    bool isValid() const { return valid; }
    bool hasLanguageName() const;
    bool hasLanguageCode2() const;
    bool hasLanguageCode3() const;
    bool hasCountryCode() const;
    bool hasCountryName() const;
    // The three-letter code used for matching and text: the terminology code of a
    // bibliographic/terminology pair; null without a language.
    const char16_t* getLanguageCode3() const;
    // Neither a language nor a country.
    bool isEmpty() const { return !languageName && !countryName; }

    bool sameLanguage(const SLanguage& other) const;
    bool sameCountry(const SLanguage& other) const;
    bool operator==(const SLanguage& other) const { return sameLanguage(other) && sameCountry(other); }
    bool operator!=(const SLanguage& other) const { return !(*this == other); }

    // "de-DE", or the one code present, or empty.
    tessel::String toString() const;

    bool valid = true;
    int32_t numericId = -1;
    const char16_t* languageCode3 = nullptr;
    const char16_t* languageCode2 = nullptr;
    const char16_t* languageName = nullptr;
    const char16_t* countryCode = nullptr;
    const char16_t* countryName = nullptr;

private:
    void clear();
};

// The language of the user's locale: the first non-empty of LC_ALL, LC_MESSAGES and LANG
// without its codeset and modifier, read as a tag ("de_DE.UTF-8" gives de-DE). "C",
// "POSIX" and no setting give an invalid identifier.
SLanguage getUserLocaleLanguage();

} // namespace vlm_lang
