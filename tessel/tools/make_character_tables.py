#!/usr/bin/env python3
"""Writes tessel/src/tessel/CharacterTablesData.cpp from UnicodeData.txt.

Run by hand when the Unicode data changes; the output is committed and nothing
is generated at build time:

    python3 tessel/tools/make_character_tables.py \
        [/usr/share/unicode/UnicodeData.txt] [tessel/src/tessel/CharacterTablesData.cpp]

The input comes from Debian's unicode-data package.
"""

import os
import sys

LIMIT = 0x2FA1E            # code points covered by the tables
BYTE_BLOCK = 128           # entries per block of the category table
DELTA_BLOCK = 512          # entries per block of the delta store

# Category codes: the high nibble is the major class, the low nibble the
# subcategory; unassigned code points are 0, like code points beyond the table.
CATEGORIES = {
    "Lu": 0x11, "Ll": 0x12, "Lt": 0x13, "Lm": 0x14, "Lo": 0x15,
    "Mn": 0x21, "Mc": 0x22, "Me": 0x23,
    "Nd": 0x31, "Nl": 0x32, "No": 0x33,
    "Pc": 0x41, "Pd": 0x42, "Ps": 0x43, "Pe": 0x44, "Pi": 0x45, "Pf": 0x46, "Po": 0x47,
    "Sm": 0x51, "Sc": 0x52, "Sk": 0x53, "So": 0x54,
    "Zs": 0x61, "Zl": 0x62, "Zp": 0x63,
    "Cc": 0x71, "Cf": 0x72, "Cs": 0x73, "Co": 0x74, "Cn": 0x00,
}


def read_unicode_data(path):
    """Returns the category codes and the lower, upper and title deltas below LIMIT."""
    category = [0] * LIMIT
    deltas = [[0] * LIMIT for _ in range(3)]
    range_start = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\r\n").split(";")
            if len(fields) != 15:
                raise SystemExit("unexpected line in %s: %r" % (path, line))
            cp = int(fields[0], 16)
            name = fields[1]
            if name.endswith(", First>"):
                range_start = cp
                continue
            if name.endswith(", Last>"):
                code_points = range(range_start, cp + 1)
                range_start = None
            else:
                code_points = (cp,)
            upper, lower, title = fields[12], fields[13], fields[14]
            # An empty title-case field means the title case is the upper case.
            title = title or upper
            for c in code_points:
                if c >= LIMIT:
                    continue
                category[c] = CATEGORIES[fields[2]]
                for table, mapped in zip(deltas, (lower, upper, title)):
                    if mapped:
                        table[c] = int(mapped, 16) - c
    return category, deltas


def to_blocks(values, block_size, blocks, store):
    """Splits values into blocks, sharing equal ones; returns the block numbers."""
    index = []
    for start in range(0, len(values), block_size):
        block = tuple(values[start:start + block_size])
        block += (0,) * (block_size - len(block))
        number = blocks.get(block)
        if number is None:
            number = blocks[block] = len(store)
            store.append(block)
        index.append(number)
    return index


def compress(values, width):
    """Run-length encodes values of width bytes each (big-endian, width 4 signed)."""
    out = bytearray()

    def value_bytes(v):
        return (v & ((1 << (8 * width)) - 1)).to_bytes(width, "big")

    i = 0
    while i < len(values):
        v = values[i]
        n = 1
        while i + n < len(values) and values[i + n] == v and n < 16448:
            n += 1
        i += n
        raw = value_bytes(v)
        if n == 1 and raw[0] < 0x80:
            out += raw
        elif n <= 64:
            out.append(0xC0 | (n - 1))
            out += raw
        else:
            out.append(0x80 | ((n - 65) >> 8))
            out.append((n - 65) & 0xFF)
            out += raw
    return bytes(out)


def decompress(data, width, count):
    """The decoder of the library, to check the encoder's output."""
    out = []
    pos = 0
    while len(out) < count and pos < len(data):
        h = data[pos]
        if h < 0x80:
            n, raw = 1, data[pos:pos + width]
            pos += width
        elif h >= 0xC0:
            n, raw = (h & 0x3F) + 1, data[pos + 1:pos + 1 + width]
            pos += 1 + width
        else:
            n, raw = (((h & 0x3F) << 8) | data[pos + 1]) + 65, data[pos + 2:pos + 2 + width]
            pos += 2 + width
        v = int.from_bytes(raw, "big", signed=(width == 4))
        out += [v] * n
    assert pos == len(data) and len(out) == count
    return out


def c_array(name, data):
    lines = ["const uint8_t %s[%d] = {" % (name, len(data))]
    for start in range(0, len(data), 16):
        chunk = data[start:start + 16]
        lines.append("    " + ", ".join("0x%02X" % b for b in chunk) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/UnicodeData.txt"
    target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        here, "..", "src", "tessel", "CharacterTablesData.cpp")

    category, deltas = read_unicode_data(source)
    for table in deltas:
        assert all(-(1 << 31) <= d < (1 << 31) for d in table)

    byte_store = []
    byte_index = to_blocks(category, BYTE_BLOCK, {}, byte_store)
    delta_store = []
    shared = {}
    map_indexes = [to_blocks(table, DELTA_BLOCK, shared, delta_store) for table in deltas]
    # Block numbers are stored as single bytes.
    if len(byte_store) > 256 or len(delta_store) > 256:
        raise SystemExit("too many distinct blocks: %d category, %d delta"
                         % (len(byte_store), len(delta_store)))

    byte_values = [v for block in byte_store for v in block]
    delta_values = [v for block in delta_store for v in block]
    streams = [
        ("kByteTable", compress(byte_values, 1), 1, len(byte_values)),
        ("kByteIndex", compress(byte_index, 1), 1, len(byte_index)),
        ("kDeltaStore", compress(delta_values, 4), 4, len(delta_values)),
        ("kLowerMap", compress(map_indexes[0], 1), 1, len(map_indexes[0])),
        ("kUpperMap", compress(map_indexes[1], 1), 1, len(map_indexes[1])),
        ("kTitleMap", compress(map_indexes[2], 1), 1, len(map_indexes[2])),
    ]
    originals = [byte_values, byte_index, delta_values] + map_indexes
    for (name, data, width, count), original in zip(streams, originals):
        assert decompress(data, width, count) == list(original), name

    out = [
        "// Generated by tessel/tools/make_character_tables.py from UnicodeData.txt; do not edit.",
        "// Category codes per code point, and the simple lower-, upper- and title-case",
        "// mappings as deltas, below the limit; run-length compressed.",
        "// clang-format off",
        "",
        '#include "tessel/CharacterTablesData.h"',
        "",
        "namespace tessel {",
        "",
        "namespace {",
        "",
    ]
    for name, data, _, _ in streams:
        out.append(c_array(name, data))
        out.append("")
    out += [
        "} // namespace",
        "",
        "SCharacterTableData getBuiltinCharacterTableData() {",
        "    SCharacterTableData data;",
        "    data.limit = 0x%X;" % LIMIT,
        "    data.byteTable = {kByteTable, sizeof kByteTable};",
        "    data.byteBlockCount = %d;" % len(byte_store),
        "    data.byteIndex = {kByteIndex, sizeof kByteIndex};",
        "    data.deltaStore = {kDeltaStore, sizeof kDeltaStore};",
        "    data.deltaBlockCount = %d;" % len(delta_store),
        "    data.maps[0] = {kLowerMap, sizeof kLowerMap};",
        "    data.maps[1] = {kUpperMap, sizeof kUpperMap};",
        "    data.maps[2] = {kTitleMap, sizeof kTitleMap};",
        "    return data;",
        "}",
        "",
        "} // namespace tessel",
        "",
    ]
    with open(target, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out))
    sizes = ", ".join("%s %d" % (name, len(data)) for name, data, _, _ in streams)
    print("wrote %s (%s bytes)" % (os.path.normpath(target), sizes))


if __name__ == "__main__":
    main()
