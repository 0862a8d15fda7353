#include "tessel/compareNoCase.h"

#include "tessel/CCharacterTables.h"

#include <cstdint>

namespace tessel {

namespace {

template <class Key> int compareBy(const char16_t* a, const char16_t* b, Key key) {
    for (;; ++a, ++b) {
        if (*a == 0)
            return *b == 0 ? 0 : -1;
        if (*b == 0)
            return 1;
        auto ka = key(*a), kb = key(*b);
        if (ka < kb)
            return -1;
        if (ka > kb)
            return 1;
    }
}

} // namespace

int compareNoCaseAscii(const char16_t* a, const char16_t* b) {
    // The "C" locale's tolower, whatever locale the process has set.
    return compareBy(a, b, [](char16_t c) {
        uint32_t lower = c >= u'A' && c <= u'Z' ? uint32_t(c) + 32 : uint32_t(c);
        return int8_t(uint8_t(lower & 0xFF));
    });
}

int compareNoCase(const char16_t* a, const char16_t* b) {
    const CCharacterTables& tables = CCharacterTables::get();
    return compareBy(a, b, [&tables](char16_t c) { return char16_t(tables.toLower(c)); });
}

} // namespace tessel
