# Reads one text a line, written as the hexadecimal bytes of its UTF-8 form, and prints
# each text percent-encoded by Python's URL library with only "-._~" kept.
import sys
import urllib.parse

with open(sys.argv[1], encoding="ascii") as lines:
    for line in lines:
        text = bytes.fromhex(line.strip()).decode("utf-8")
        print(urllib.parse.quote(text, safe="-._~"))
