#!/usr/bin/env python3
"""Makes the text-file fixtures with iconv and printf, so that the reader is checked
against bytes that tools other than ours produced. Run from this folder."""
import subprocess

# Lines: "Grüße, Ωmega 😀", "zweite Zeile", "", "dritte" (CR LF after the first line).
SAMPLE = "Gr\u00fc\u00dfe, \u03a9mega \U0001F600\r\nzweite Zeile\n\ndritte\n"


def iconv(text, encoding):
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", encoding], input=text.encode("utf-8"),
                          check=True, capture_output=True).stdout


def printf(fmt):
    return subprocess.run(["printf", fmt], check=True, capture_output=True).stdout


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# glibc's "UTF-16" and "UTF-32" put a little-endian mark in front.
write("utf16le-bom.txt", iconv(SAMPLE, "UTF-16"))
write("utf16be-bom.txt", printf("\\376\\377") + iconv(SAMPLE, "UTF-16BE"))
write("utf16le.txt", iconv(SAMPLE, "UTF-16LE"))
write("utf32le-bom.txt", iconv(SAMPLE, "UTF-32"))
write("utf32be-bom.txt", printf("\\000\\000\\376\\377") + iconv(SAMPLE, "UTF-32BE"))
write("utf32le.txt", iconv(SAMPLE, "UTF-32LE"))
write("utf8-bom.txt", printf("\\357\\273\\277") + iconv(SAMPLE, "UTF-8"))
# The mark is U+FEFF encoded like any other character.
write("utf7-bom.txt", iconv("\ufeff" + SAMPLE, "UTF-7"))
write("gb18030-bom.txt", iconv("\ufeff" + SAMPLE, "GB18030"))
write("utf8-bom-only.txt", printf("\\357\\273\\277"))
write("utf16be-A.txt", printf("\\376\\377\\000A"))
write("plus-slash.txt", printf("+/-3 dB\\n"))
write("latin1.txt", printf("caf\\351 \\200\\377\\n"))
