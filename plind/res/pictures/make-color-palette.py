#!/usr/bin/env python3
"""Draws color-palette-20x10.png: 20 hues left to right, bright at the top, dark at the bottom."""
import colorsys
import struct
import zlib
from pathlib import Path

WIDTH, HEIGHT = 20, 10


def pixel(x, y):
    hue = x / WIDTH
    lightness = 0.85 - 0.7 * y / (HEIGHT - 1)
    r, g, b = colorsys.hls_to_rgb(hue, lightness, 0.9)
    return bytes(round(c * 255) for c in (r, g, b))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(b"\0" + b"".join(pixel(x, y) for x in range(WIDTH)) for y in range(HEIGHT))
png = (b"\x89PNG\r\n\x1a\n"
       + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows, 9))
       + chunk(b"IEND", b""))
Path(__file__).with_name("color-palette-20x10.png").write_bytes(png)
