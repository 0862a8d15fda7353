#!/usr/bin/env python3
"""Writes python_cases.txt: str.replace, str.count and str.strip/lstrip/rstrip on random
texts (ASCII, BMP, astral) with what Python answers.

Run once from this folder; the output is kept next to this script.

One case a line: the operation, then its texts, then the result. A text is written as
its code points in hexadecimal joined by ".", or "-" for the empty text. Patterns are
never empty (an empty pattern is a separate, defined case of the library).
"""
import random

rng = random.Random(20261217)

ALPHABETS = {
    # Few letters, so that patterns occur often and matches meet and overlap.
    "ascii": "ab c-",
    "bmp": "a\u00e9\u00ff\u0100\u03a9\u0416\u20ac\u4e2d\ud7ff\ue000\ufffd ",
    "astral": "a\u00e9\u20ac\U00010000\U0001f600\U0001f601\U0010ffff ",
}


def code(text):
    return ".".join("%x" % ord(c) for c in text) if text else "-"


def random_text(alphabet, low, high):
    return "".join(rng.choice(alphabet) for _ in range(rng.randint(low, high)))


def pattern_for(text, alphabet):
    # Half the time a piece of the text itself, so that it surely occurs.
    if text and rng.random() < 0.5:
        start = rng.randrange(len(text))
        return text[start:start + rng.randint(1, 3)]
    return random_text(alphabet, 1, 3)


lines = []
for kind, alphabet in ALPHABETS.items():
    for _ in range(50):
        text = random_text(alphabet, 0, 40)
        old = pattern_for(text, alphabet)
        new = random_text(ALPHABETS["astral"] if rng.random() < 0.3 else alphabet, 0, 3)
        lines.append("replace %s %s %s %s" % (code(text), code(old), code(new), code(text.replace(old, new))))
    for _ in range(30):
        text = random_text(alphabet, 0, 40)
        sub = pattern_for(text, alphabet)
        lines.append("count %s %s %d" % (code(text), code(sub), text.count(sub)))
    for _ in range(30):
        # Texts with runs at both ends, so that stripping has work to do.
        edge = alphabet[: rng.randint(1, len(alphabet))]
        chars = random_text(edge if rng.random() < 0.6 else alphabet, 0, 3)
        text = random_text(edge, 0, 5) + random_text(alphabet, 0, 20) + random_text(edge, 0, 5)
        op = rng.choice(["strip", "lstrip", "rstrip"])
        lines.append("%s %s %s %s" % (op, code(text), code(chars), code(getattr(text, op)(chars))))

with open("python_cases.txt", "w", encoding="ascii", newline="\n") as out:
    out.write("\n".join(lines) + "\n")
