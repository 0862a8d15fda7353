#include "vlm_lang/SLanguage.h"

#include "isoTables.h"

#include "tessel/compareNoCase.h"
#include "tessel/stringConv.h"

#include <string>
#include <string_view>
#include <vector>

namespace vlm_lang {

namespace {

int32_t length(const char16_t* text) {
    int32_t n = 0;
    while (text[n])
        ++n;
    return n;
}

bool equalNoCase(const char16_t* a, const char16_t* b) {
    return tessel::compareNoCase(a, b) == 0;
}

bool equalExactly(const char16_t* a, const char16_t* b) {
    return std::u16string_view(a) == std::u16string_view(b);
}

// The effective three-letter code of a code column: the column itself when it has three
// characters, its last three when it has seven ("ger/deu", "qaa-qtz").
const char16_t* effectiveCode3(const char16_t* column) {
    if (!column)
        return nullptr;
    const int32_t n = length(column);
    if (n == 3)
        return column;
    if (n == 7)
        return column + 4;
    return nullptr;
}

bool present(const char16_t* text) {
    return text && text[0];
}

// Both present and equal without regard to case.
bool bothEqual(const char16_t* a, const char16_t* b) {
    return a && b && equalNoCase(a, b);
}

} // namespace

void SLanguage::clear() {
    valid = false;
    numericId = -1;
    languageCode3 = languageCode2 = languageName = nullptr;
    countryCode = countryName = nullptr;
}

void SLanguage::find(const char16_t* text, int32_t kind) {
    clear();
    if (!text || !text[0])
        return;
    auto takeLanguage = [this](const SLanguageRow& row) {
        languageCode3 = row.code3;
        languageCode2 = row.code2;
        languageName = row.name;
        valid = true;
    };
    auto takeCountry = [this](const SCountryRow& row) {
        countryCode = row.code;
        countryName = row.name;
        valid = true;
    };
    switch (kind) {
    case byLanguageName:
    case byLanguageCode2:
    case byLanguageCode3:
        for (int32_t i = 0; i < LANGUAGE_TABLE_SIZE; ++i) {
            const SLanguageRow& row = LANGUAGE_TABLE[i];
            const char16_t* column = kind == byLanguageName ? row.name : kind == byLanguageCode2 ? row.code2 : row.code3;
            if (equalNoCase(column, text)) {
                takeLanguage(row);
                return;
            }
        }
        return;
    case byCountryName:
    case byCountryCode:
        for (int32_t i = 0; i < COUNTRY_TABLE_SIZE; ++i) {
            const SCountryRow& row = COUNTRY_TABLE[i];
            if (kind == byCountryName ? equalNoCase(row.name, text) : equalExactly(row.code, text)) {
                takeCountry(row);
                return;
            }
        }
        return;
    case byTag:
        break;
    default:
        return;
    }

    // Pieces between dashes; empty pieces do not count.
    std::vector<std::u16string> pieces;
    std::u16string piece;
    for (const char16_t* c = text;; ++c) {
        if (*c == u'-' || *c == 0) {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
            if (*c == 0)
                break;
        } else {
            piece.push_back(*c);
        }
    }
    if (!pieces.empty()) {
        for (int32_t i = 0; i < LANGUAGE_TABLE_SIZE; ++i) {
            const SLanguageRow& row = LANGUAGE_TABLE[i];
            const char16_t* code3 = effectiveCode3(row.code3);
            if (equalNoCase(row.code2, pieces[0].c_str()) || (code3 && equalNoCase(code3, pieces[0].c_str()))) {
                takeLanguage(row);
                break;
            }
        }
    }
    if (pieces.size() >= 2 && languageName) {
        valid = false;
        for (int32_t i = 0; i < COUNTRY_TABLE_SIZE; ++i) {
            if (equalNoCase(COUNTRY_TABLE[i].code, pieces[1].c_str())) {
                takeCountry(COUNTRY_TABLE[i]);
                break;
            }
        }
    }
    if (pieces.size() != 2)
        clear();
}

bool SLanguage::hasLanguageName() const {
    return present(languageName);
}

bool SLanguage::hasLanguageCode2() const {
    return present(languageCode2);
}

bool SLanguage::hasLanguageCode3() const {
    return present(getLanguageCode3());
}

bool SLanguage::hasCountryCode() const {
    return present(countryCode);
}

bool SLanguage::hasCountryName() const {
    return present(countryName);
}

const char16_t* SLanguage::getLanguageCode3() const {
    return effectiveCode3(languageCode3);
}

bool SLanguage::sameLanguage(const SLanguage& other) const {
    if (!languageName && !other.languageName)
        return true;
    return bothEqual(languageName, other.languageName) && bothEqual(languageCode2, other.languageCode2) &&
           bothEqual(getLanguageCode3(), other.getLanguageCode3());
}

bool SLanguage::sameCountry(const SLanguage& other) const {
    if (!countryName && !other.countryName)
        return true;
    return bothEqual(countryName, other.countryName) && bothEqual(countryCode, other.countryCode);
}

tessel::String SLanguage::toString() const {
    const char16_t* language = hasLanguageCode2() ? languageCode2 : getLanguageCode3();
    std::u16string text;
    if (present(language) && present(countryCode))
        text = std::u16string(language) + u"-" + countryCode;
    else if (hasLanguageCode2())
        text = languageCode2;
    else if (hasLanguageCode3())
        text = getLanguageCode3();
    else if (hasCountryCode())
        text = countryCode;
    return tessel::fromWChar(text.c_str(), static_cast<int32_t>(text.size()));
}

} // namespace vlm_lang
