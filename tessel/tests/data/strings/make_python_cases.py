#!/usr/bin/env python3
"""Writes python_cases.txt: results of Python's str operations on random texts.

Run once from this folder with a fixed seed. Each line holds tab-separated fields:
operation, text, argument, expected result, all texts as hexadecimal UTF-8 ("-" for an
empty text). Split results are joined with ",". Lines whose first field starts with "#"
are cases where this library deliberately differs (full case mappings, final sigma).
"""
import random

rng = random.Random(4711)
alphabet = "aAbB \u00e9\u00c9\u00df\u03c3\u03a3\u03c2\u0130i,-\u4e00\U00010428\U00010400"


def hx(text):
    return text.encode("utf-8").hex() or "-"


def rand_text(low, high):
    return "".join(rng.choice(alphabet) for _ in range(rng.randint(low, high)))


lines = []
for _ in range(300):
    text = rand_text(0, 24)
    sub = rand_text(1, 2)
    sep = rng.choice(",- ")
    chars = rand_text(1, 3)
    start = rng.randint(0, len(text))
    lines.append(("find", text, sub + "@" + str(start), str(text.find(sub, start))))
    lines.append(("rfind", text, sub, str(text.rfind(sub))))
    lines.append(("count", text, sub, str(text.count(sub))))
    lines.append(("split", text, sep, ",".join(hx(t) for t in text.split(sep))))
    lines.append(("strip", text, chars, hx(text.strip(chars))))
    lines.append(("lstrip", text, chars, hx(text.lstrip(chars))))
    lines.append(("rstrip", text, chars, hx(text.rstrip(chars))))
    lines.append(("replace", text, sub, hx(text.replace(sub, "<>"))))
    for name in ("lower", "upper"):
        full = getattr(text, name)()
        simple = "".join(getattr(c, name)() for c in text)
        differs = full != simple or any(len(getattr(c, name)()) != 1 for c in text)
        lines.append((("#" if differs else "") + name, text, "", hx(full)))

with open("python_cases.txt", "w", encoding="ascii") as out:
    for op, text, arg, expected in lines:
        if op in ("find",):
            sub, at = arg.rsplit("@", 1)
            arg = hx(sub) + "@" + at
        elif op != "lower" and op != "upper" and not op.startswith("#"):
            arg = hx(arg)
        else:
            arg = "-"
        out.write("\t".join((op, hx(text), arg, expected)) + "\n")
