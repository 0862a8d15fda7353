#!/usr/bin/env python3
"""Writes uris.txt from Python's pathlib and urllib.parse.

Each line: an absolute path, pathlib.Path(path).as_uri(), and
urllib.parse.unquote(urlparse(uri).path); fields separated by tabs.
"""

import pathlib
from urllib.parse import unquote, urlparse

HERE = __file__.rsplit("/", 1)[0]

PATHS = [
    "/home/u/a b.txt",
    "/home/u/100% sure.txt",
    "/home/u/track #1.flac",
    "/home/u/what?.txt",
    "/home/u/x;y=z&w.txt",
    "/home/u/caf\u00e9/\u65e5\u672c.txt",
    "/home/u/emoji \U0001f600.png",
    "/home/u/%41%25.txt",
    "/home/u/[brackets] {braces} 'quote'.txt",
    "/home/u/plus+comma,at@.txt",
    "/home/u/tilde~/dollar$.txt",
    "/",
]

with open(f"{HERE}/uris.txt", "w", encoding="utf-8", newline="\n") as out:
    for path in PATHS:
        uri = pathlib.PurePosixPath(path).as_uri()
        out.write(f"{path}\t{uri}\t{unquote(urlparse(uri).path)}\n")
