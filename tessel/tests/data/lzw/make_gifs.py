#!/usr/bin/env python3
# Builds the LZW fixtures with giflib-tools: gifbuild encodes known pixel indices into
# GIFs, and gif2rgb decodes each GIF into the RGB bytes the decoder's output must give.
# Run from this folder: python3 make_gifs.py
import random
import subprocess


def build(name, width, height, colors, pixels):
    lines = [f"screen width {width}", f"screen height {height}", "screen map"]
    for i in range(colors):
        lines.append(f"\trgb {(i * 37) % 256} {(i * 101) % 256} {(255 - i) % 256}")
    lines += ["end", "image", f"image bits {width} by {height} hex"]
    for y in range(height):
        lines.append("".join(f"{pixels[y * width + x]:02x}" for x in range(width)))
    spec = "\n".join(lines) + "\n"
    gif = subprocess.run(["gifbuild"], input=spec.encode(), capture_output=True, check=True).stdout
    with open(name + ".gif", "wb") as out:
        out.write(gif)
    subprocess.run(["gif2rgb", "-1", "-o", name + ".rgb", name + ".gif"], check=True)


rng = random.Random(20)
# Random indices over 256 colours fill the 4096-entry table several times over.
build("random256", 160, 120, 256, [rng.randrange(256) for _ in range(160 * 120)])
# Long runs over 4 colours: many codes repeat the string just being defined.
runs = []
while len(runs) < 96 * 64:
    runs += [rng.randrange(4)] * rng.randrange(1, 40)
build("runs4", 96, 64, 4, runs[: 96 * 64])
