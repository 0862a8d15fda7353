#!/usr/bin/env python3
"""Writes the same random text, valid Unicode, in UTF-8, UTF-16LE and UTF-32LE.

Run once from this folder; the outputs are kept next to this script.
"""
import random

rng = random.Random(20240611)
ranges = [
    (0x20, 0x7E),        # ASCII
    (0xA0, 0x7FF),       # two-byte UTF-8
    (0x800, 0xD7FF),     # three-byte UTF-8 below the surrogates
    (0xE000, 0xFFFD),    # three-byte UTF-8 above the surrogates
    (0x10000, 0x10FFFF), # four-byte UTF-8, surrogate pairs in UTF-16
]
chars = []
for _ in range(4000):
    low, high = rng.choice(ranges)
    chars.append(chr(rng.randint(low, high)))
text = "".join(chars)
for name, codec in (("random.utf8", "utf-8"), ("random.utf16le", "utf-16-le"), ("random.utf32le", "utf-32-le")):
    with open(name, "wb") as out:
        out.write(text.encode(codec))
