#!/usr/bin/env python3
"""Writes the URI fixtures from Python's urllib.parse, with a fixed seed.

split.txt    uri, then urlsplit's scheme, netloc, path, query, fragment, username,
             hostname (lower case, no brackets), port ("-" for none), unquote(path), and the
             text with its non-ASCII characters percent-escaped as UTF-8
quote.txt    safe set and text as hexadecimal code points ("-" when empty), then
             quote(text, safe) as text
decode.txt   text, unquote(text), and the text with only its non-ASCII escapes decoded
resolve.txt  base, reference, urljoin(base, reference)

Fields are separated by tabs; the texts hold no tab or line break.

Only cases where the URI class and Python must agree are written: the split URIs are
well formed and hierarchical with ASCII-only escapes; the references never climb above
the root and have no dot segments where RFC 3986 would remove them but RFC 2396 keeps
them, no reference is a bare query, and none has an empty query, fragment or last
parameter (a final ";"), which Python drops.
"""

import random
import re
from urllib.parse import quote, unquote, urljoin, urlsplit

HERE = __file__.rsplit("/", 1)[0]
rng = random.Random(20240611)

NON_ASCII = ["\u00e9", "\u00fc", "\u20ac", "\u65e5", "\U0001f600", "\u00a0"]
ASCII_ESCAPES = ["%20", "%41", "%25", "%2F", "%3F", "%23", "%26", "%3D", "%7e"]


def pick(items):
    return items[rng.randrange(len(items))]


def word(alphabet="abcdefghijklmnopqrstuvwxyz0123456789-_.~!$&'()*+,;=:@", low=1, high=6):
    out = ""
    for _ in range(rng.randint(low, high)):
        r = rng.random()
        if r < 0.1:
            out += pick(ASCII_ESCAPES)
        elif r < 0.2:
            out += pick(NON_ASCII)
        else:
            out += pick(alphabet)
    return out


def segment():
    while True:
        s = word()
        if s not in (".", ".."):
            return s


def split_case():
    scheme = pick(["http", "https", "ftp", "s", "x-y+z.1", "file"])
    userinfo = word("abcdefghijklmnopqrstuvwxyz0123456789-_.~!$&'()*+,;=", 1, 5) if rng.random() < 0.3 else None
    host = pick(["h", "example.org", "a-b.c", "[::1]", "[2001:db8::7]", "10.0.0.1", ""])
    if host == "" and userinfo:
        userinfo = None
    port = str(rng.randint(0, 65535)) if host and rng.random() < 0.4 else None
    netloc = (userinfo + "@" if userinfo else "") + host + (":" + port if port else "")
    path = "".join("/" + segment() for _ in range(rng.randint(0, 4)))
    if rng.random() < 0.2:
        path += "/"
    query = word(low=0, high=8).replace("#", "") + "?/" if rng.random() < 0.4 else None
    fragment = word(low=0, high=6) + "?/#" if rng.random() < 0.3 else None
    uri = scheme + "://" + netloc + path
    if query is not None:
        uri += "?" + query
    if fragment is not None:
        uri += "#" + fragment
    return uri


def write_split(path):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        for _ in range(300):
            uri = split_case()
            parts = urlsplit(uri)
            hostname = parts.hostname or ""
            port = "-" if parts.port is None else str(parts.port)
            ascii_form = "".join(c if ord(c) < 128 else quote(c, safe="") for c in uri)
            fields = [uri, parts.scheme, parts.netloc, parts.path, parts.query, parts.fragment,
                      parts.username or "", hostname, port, unquote(parts.path), ascii_form]
            assert not any("\t" in f or "\n" in f for f in fields)
            out.write("\t".join(fields) + "\n")


def hex_text(text):
    return ".".join("%x" % ord(c) for c in text) if text else "-"


SAFE_SETS = ["", ";:,&=+$", ";:,/@&=+$", ";:,/?@&=+$", "/", "%"]


def write_quote(path):
    pool = [chr(c) for c in range(1, 128)] + NON_ASCII + ["\u0100", "\u07ff", "\u0800", "\uffff", "\U0010ffff"]
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        for _ in range(400):
            text = "".join(pick(pool) for _ in range(rng.randint(0, 12)))
            safe = pick(SAFE_SETS)
            # The class keeps ! * ' ( ) as well as Python's always-safe characters.
            expected = quote(text, safe=safe + "!*'()")
            out.write("%s\t%s\t%s\n" % (hex_text(safe), hex_text(text), expected))


def non_ascii_only(text):
    def repl(match):
        data = bytes(int(h, 16) for h in re.findall(r"%([0-9A-Fa-f]{2})", match.group(0)))
        escapes = re.findall(r"%[0-9A-Fa-f]{2}", match.group(0))
        decoded = data.decode("utf-8")
        out, i = "", 0
        for c in decoded:
            n = len(c.encode("utf-8"))
            out += escapes[i] if n == 1 else c
            i += n
        return out

    return re.sub(r"(?:%[0-9A-Fa-f]{2})+", repl, text)


def write_decode(path):
    # "%" only where no hexadecimal digits follow it.
    plain = list("abcXYZ019/?#&=+ ") + ["%G", "%z1"] + NON_ASCII
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        for _ in range(300):
            text = ""
            for _ in range(rng.randint(0, 10)):
                r = rng.random()
                if r < 0.35:
                    text += pick(plain)
                elif r < 0.6:
                    text += "%%%02X" % rng.choice([0x20, 0x25, 0x2F, 0x41, 0x7E, 0x30, 0x26])
                else:
                    c = pick(NON_ASCII + ["\u0100", "\u0800", "\U0010ffff"])
                    escaped = quote(c, safe="")
                    if rng.random() < 0.5:
                        escaped = escaped.lower()
                    text += escaped
            if rng.random() < 0.1:
                text += "%"
            out.write("%s\t%s\t%s\n" % (text, unquote(text), non_ascii_only(text)))


BASES = ["http://a/b/c/d;p?q", "http://a/b/c/", "http://u@h:81/x/y/z.txt", "http://h/", "ftp://h/one/two",
         "http://a", "https://h/\u00e9/f%20g/h"]


def depth_ok(base_path, ref_path):
    merged = base_path[: base_path.rfind("/") + 1] + ref_path
    stack = []
    for seg in merged.split("/")[1:]:
        if seg == "..":
            if not stack:
                return False
            stack.pop()
        elif seg != ".":
            stack.append(seg)
    return True


def reference():
    kind = rng.random()
    if kind < 0.1:
        return "//" + pick(["g", "x.y", "u@g:8"]) + "".join("/" + segment() for _ in range(rng.randint(0, 2)))
    if kind < 0.25:
        return "".join("/" + segment() for _ in range(rng.randint(1, 3)))
    if kind < 0.3:
        return "#" + word(low=0, high=3)
    segs = [pick([segment(), segment(), ".", "..", "g", "g;x"]) for _ in range(rng.randint(1, 4))]
    ref = "/".join(segs)
    if rng.random() < 0.2:
        ref += "/"
    if rng.random() < 0.2:
        ref += "?" + word(low=0, high=3).replace("#", "")
    if rng.random() < 0.2:
        ref += "#" + word(low=0, high=3)
    return ref


def write_resolve(path):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        written = 0
        while written < 300:
            base = pick(BASES)
            ref = reference()
            ref_path = re.split(r"[?#]", ref, maxsplit=1)[0]
            if ref_path == "" and not ref.startswith("#"):
                continue
            # Python drops empty queries, fragments and parameters; the class keeps them.
            if ref.endswith(("?", "#")) or "?#" in ref or ref_path.endswith(";"):
                continue
            if not ref_path.startswith("/") and ref_path:
                if ref_path.startswith(":") or ":" in ref_path.split("/")[0]:
                    continue
                base_path = urlsplit(base).path
                if not base_path and ref_path:
                    base_path = "/"
                if not depth_ok(base_path or "/", ref_path):
                    continue
            out.write("%s\t%s\t%s\n" % (base, ref, urljoin(base, ref)))
            written += 1


if __name__ == "__main__":
    write_split(HERE + "/split.txt")
    write_quote(HERE + "/quote.txt")
    write_decode(HERE + "/decode.txt")
    write_resolve(HERE + "/resolve.txt")
