#!/usr/bin/env python3
"""Writes guids.txt from Python's uuid module, with a fixed seed.

Each line: a GUID's 8-4-4-4-12 text and its 16 bytes in the Windows layout
(uuid.UUID(...).bytes_le) as 32 hexadecimal digits; fields separated by a tab.
"""

import random
import uuid

HERE = __file__.rsplit("/", 1)[0]
rng = random.Random(20240613)

values = [uuid.UUID("00112233-4455-6677-8899-aabbccddeeff"), uuid.UUID(int=0), uuid.UUID(int=(1 << 128) - 1)]
values += [uuid.UUID(int=rng.getrandbits(128)) for _ in range(8)]

with open(f"{HERE}/guids.txt", "w", encoding="ascii", newline="\n") as out:
    for value in values:
        assert uuid.UUID(bytes_le=value.bytes_le) == value
        out.write(f"{value}\t{value.bytes_le.hex()}\n")
