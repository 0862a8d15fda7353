#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessel {

// Run-length decoders of the compressed table data. Every run starts with a header
// byte: below 0x80 it is the first byte of a single value; 11xxxxxx is a run of 1 to
// 64 values and 10xxxxxx plus the next byte a run of 65 to 16448, the value following
// the header. Values are stored high byte first. A decoder gives nothing unless the
// input ends exactly when `count` values are out.
std::optional<std::vector<uint8_t>> decodeRunLengthBytes(std::span<const uint8_t> input, size_t count);
std::optional<std::vector<uint16_t>> decodeRunLength16(std::span<const uint8_t> input, size_t count);
std::optional<std::vector<int32_t>> decodeRunLength32(std::span<const uint8_t> input, size_t count);

// The compressed form of the character tables: a byte table (category codes) in
// blocks of 128 with one block number per 128 code points, and a store of 32-bit
// deltas in blocks of 512 that the three case maps share, one block number per 512
// code points. Block numbers are bytes.
struct SCharacterTableData {
    uint32_t limit = 0;
    std::span<const uint8_t> byteTable;
    uint32_t byteBlockCount = 0;
    std::span<const uint8_t> byteIndex;
    std::span<const uint8_t> deltaStore;
    uint32_t deltaBlockCount = 0;
    std::span<const uint8_t> maps[3]; // lower, upper, title
};

// Unicode simple case mappings and general categories of the code points below the
// limit. The case-insensitive operations of the library compare through toLower.
class CCharacterTables {
public:
    enum EMap { MAP_LOWER = 0, MAP_UPPER = 1, MAP_TITLE = 2 };

    // Expands the data; when any part of it is malformed nothing is kept and the limit is 0.
    explicit CCharacterTables(const SCharacterTableData& data);
    CCharacterTables(const CCharacterTables&) = delete;
    CCharacterTables& operator=(const CCharacterTables&) = delete;

    // The process-wide tables built from the library's own data on first use.
    static const CCharacterTables& get();

    uint32_t getLimit() const { return m_limit; }

    char32_t map(EMap which, char32_t c) const {
        if (c >= m_limit)
            return c;
        return static_cast<char32_t>(static_cast<uint32_t>(c) +
                                     static_cast<uint32_t>(m_maps[which][c >> 9][c & 0x1FF]));
    }
    char32_t toLower(char32_t c) const { return map(MAP_LOWER, c); }
    char32_t toUpper(char32_t c) const { return map(MAP_UPPER, c); }
    char32_t toTitle(char32_t c) const { return map(MAP_TITLE, c); }

    // The category code of the byte table (see getUnicodeCategory); 0 at or above the limit.
    uint8_t getCategory(char32_t c) const { return c < m_limit ? m_byteBlocks[c >> 7][c & 0x7F] : 0; }

private:
    bool build(const SCharacterTableData& data);

    uint32_t m_limit = 0;
    std::vector<uint8_t> m_bytes;
    std::vector<const uint8_t*> m_byteBlocks;
    std::vector<int32_t> m_deltas;
    std::vector<const int32_t*> m_maps[3];
};

// Unicode general category of a code point: the high nibble is the class (1 letter,
// 2 mark, 3 number, 4 punctuation, 5 symbol, 6 separator, 7 other), the low nibble the
// subcategory in the order Lu Ll Lt Lm Lo, Mn Mc Me, Nd Nl No, Pc Pd Ps Pe Pi Pf Po,
// Sm Sc Sk So, Zs Zl Zp, Cc Cf Cs Co, counted from 1. Unassigned code points are 0.
// Beyond the table: the variation selectors U+E0100-U+E01EF are 0x21, the tag
// characters U+E0000-U+E007F 0x72, the private use areas of planes 15 and 16 0x74,
// anything else 0.
uint8_t getUnicodeCategory(char32_t c);

} // namespace tessel
