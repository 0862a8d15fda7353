#!/usr/bin/env python3
"""Reads JSON texts printed by the library and compares them with expected values.

Run: python3 check_outputs.py EXPECTED PRINTED
EXPECTED holds one compact JSON text a line; PRINTED holds JSON texts one after another
(compact or indented). Each printed text must load with json.loads and equal the
expected text of the same number, with integers and floats kept apart. Exit status 0
when all match; otherwise the first difference is reported.
"""
import json
import math
import sys


def same(a, b):
    if type(a) is not type(b):
        return False
    if isinstance(a, float):
        return a == b and math.copysign(1, a) == math.copysign(1, b)
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    return a == b


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        expected = [json.loads(line) for line in f if line.strip()]
    with open(sys.argv[2], encoding="utf-8") as f:
        text = f.read()
    decoder = json.JSONDecoder()
    printed = []
    position = 0
    while True:
        while position < len(text) and text[position] in " \t\r\n":
            position += 1
        if position == len(text):
            break
        value, position = decoder.raw_decode(text, position)
        printed.append(value)
    if len(printed) != len(expected):
        print("printed %d texts, expected %d" % (len(printed), len(expected)))
        return 1
    for index, (want, got) in enumerate(zip(expected, printed)):
        if not same(want, got):
            print("text %d differs: expected %r, printed %r" % (index, want, got))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
