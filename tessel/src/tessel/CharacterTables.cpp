#include "tessel/CCharacterTables.h"

#include "tessel/CharacterTablesData.h"

namespace tessel {

namespace {

constexpr uint32_t kByteBlockSize = 128;
constexpr uint32_t kDeltaBlockSize = 512;
// Block numbers are single bytes.
constexpr uint32_t kMaxBlocks = 256;
constexpr uint32_t kMaxLimit = 0x110000;

// The header of a single value is its own first byte, so the value of every run
// starts `valueAt` bytes into the input and is `Width` bytes long.
template <typename T, size_t Width>
std::optional<std::vector<T>> decodeRuns(std::span<const uint8_t> input, size_t count) {
    std::vector<T> out;
    out.reserve(count);
    size_t pos = 0;
    while (out.size() < count && pos < input.size()) {
        const uint8_t header = input[pos];
        size_t run = 1;
        size_t valueAt = pos;
        if (header >= 0xC0) {
            run = static_cast<size_t>(header & 0x3F) + 1;
            valueAt = pos + 1;
        } else if (header >= 0x80) {
            if (input.size() - pos < 2)
                return std::nullopt;
            run = ((static_cast<size_t>(header & 0x3F) << 8) | input[pos + 1]) + 65;
            valueAt = pos + 2;
        }
        if (input.size() - valueAt < Width || run > count - out.size())
            return std::nullopt;
        uint32_t value = 0;
        for (size_t i = 0; i < Width; ++i)
            value = (value << 8) | input[valueAt + i];
        out.insert(out.end(), run, static_cast<T>(value));
        pos = valueAt + Width;
    }
    if (out.size() != count || pos != input.size())
        return std::nullopt;
    return out;
}

// Expands a block index of `count` entries and turns it into pointers at blocks of `base`.
template <typename T>
bool expandIndex(std::span<const uint8_t> input, size_t count, const std::vector<T>& base, uint32_t blockSize,
                 std::vector<const T*>& out) {
    auto index = decodeRunLengthBytes(input, count);
    if (!index)
        return false;
    const size_t blockCount = base.size() / blockSize;
    out.clear();
    out.reserve(count);
    for (uint8_t block : *index) {
        if (block >= blockCount)
            return false;
        out.push_back(base.data() + static_cast<size_t>(block) * blockSize);
    }
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> decodeRunLengthBytes(std::span<const uint8_t> input, size_t count) {
    return decodeRuns<uint8_t, 1>(input, count);
}

std::optional<std::vector<uint16_t>> decodeRunLength16(std::span<const uint8_t> input, size_t count) {
    return decodeRuns<uint16_t, 2>(input, count);
}

std::optional<std::vector<int32_t>> decodeRunLength32(std::span<const uint8_t> input, size_t count) {
    return decodeRuns<int32_t, 4>(input, count);
}

CCharacterTables::CCharacterTables(const SCharacterTableData& data) {
    if (build(data))
        return;
    m_bytes.clear();
    m_byteBlocks.clear();
    m_deltas.clear();
    for (auto& map : m_maps)
        map.clear();
}

bool CCharacterTables::build(const SCharacterTableData& data) {
    if (data.limit > kMaxLimit || data.byteBlockCount > kMaxBlocks || data.deltaBlockCount > kMaxBlocks)
        return false;
    auto bytes = decodeRunLengthBytes(data.byteTable, size_t{data.byteBlockCount} * kByteBlockSize);
    auto deltas = decodeRunLength32(data.deltaStore, size_t{data.deltaBlockCount} * kDeltaBlockSize);
    if (!bytes || !deltas)
        return false;
    m_bytes = std::move(*bytes);
    m_deltas = std::move(*deltas);
    const size_t byteBlocks = (size_t{data.limit} + kByteBlockSize - 1) / kByteBlockSize;
    const size_t deltaBlocks = (size_t{data.limit} + kDeltaBlockSize - 1) / kDeltaBlockSize;
    if (!expandIndex(data.byteIndex, byteBlocks, m_bytes, kByteBlockSize, m_byteBlocks))
        return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!expandIndex(data.maps[i], deltaBlocks, m_deltas, kDeltaBlockSize, m_maps[i]))
            return false;
    }
    m_limit = data.limit;
    return true;
}

const CCharacterTables& CCharacterTables::get() {
    static const CCharacterTables tables(getBuiltinCharacterTableData());
    return tables;
}

namespace {
// Built during static initialisation, so the first string operation finds them ready.
[[maybe_unused]] const CCharacterTables& g_builtAtStartup = CCharacterTables::get();
} // namespace

uint8_t getUnicodeCategory(char32_t c) {
    const CCharacterTables& tables = CCharacterTables::get();
    if (c < tables.getLimit())
        return tables.getCategory(c);
    if (c >= 0xE0100 && c <= 0xE01EF)
        return 0x21;
    if (c >= 0xE0000 && c <= 0xE007F)
        return 0x72;
    if ((c >= 0xF0000 && c <= 0xFFFFD) || (c >= 0x100000 && c <= 0x10FFFD))
        return 0x74;
    return 0;
}

} // namespace tessel
