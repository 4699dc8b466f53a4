#!/usr/bin/env python3
"""Decodes an Adobe swatch exchange file from its published byte layout, independently of the
program's own reader, and prints one line per color: hex code (RGB, gray and CMYK models), the
model, the type and the name.

Layout: "ASEF", version (two big-endian 16-bit numbers), block count (32-bit), then blocks of a
16-bit kind (0x0001 color, 0xC001 group start, 0xC002 group end) and a 32-bit length. A color
block: 16-bit name length in UTF-16 units with the terminating 0, the UTF-16BE name, a four-byte
model, big-endian 32-bit floats (RGB 3, CMYK 4, LAB 3, Gray 1) and a 16-bit type
(0 global, 1 spot, 2 process)."""
import struct
import sys

COUNTS = {b"RGB ": 3, b"CMYK": 4, b"LAB ": 3, b"Gray": 1}
TYPES = {0: "global", 1: "spot", 2: "process"}


def to_hex(model, values):
    def clamp(x):
        return max(0, min(255, round(x)))
    if model == b"RGB ":
        r, g, b = (clamp(v * 255) for v in values)
    elif model == b"Gray":
        r = g = b = clamp(values[0] * 255)
    elif model == b"CMYK":
        c, m, y, k = values
        r, g, b = (clamp((1 - (v * (1 - k) + k)) * 255) for v in (c, m, y))
    else:
        return "------"
    return "%02X%02X%02X" % (r, g, b)


def decode(data):
    if data[:4] != b"ASEF":
        raise ValueError("no ASEF signature")
    major, minor, count = struct.unpack(">HHI", data[4:12])
    pos = 12
    out = []
    for _ in range(count):
        kind, length = struct.unpack(">HI", data[pos:pos + 6])
        pos += 6
        block = data[pos:pos + length]
        if len(block) != length:
            raise ValueError("block runs past the end")
        pos += length
        if kind != 0x0001:
            continue
        (units,) = struct.unpack(">H", block[:2])
        name = block[2:2 + 2 * units].decode("utf-16-be").rstrip("\0")
        p = 2 + 2 * units
        model = block[p:p + 4]
        n = COUNTS[model]
        values = struct.unpack(">%df" % n, block[p + 4:p + 4 + 4 * n])
        (tp,) = struct.unpack(">H", block[p + 4 + 4 * n:p + 6 + 4 * n])
        if p + 6 + 4 * n != length:
            raise ValueError("color block length does not match its content")
        out.append((to_hex(model, values), model.decode().strip(), TYPES[tp], name))
    if pos != len(data):
        raise ValueError("trailing bytes after the last block")
    return out


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        for hexcode, model, tp, name in decode(f.read()):
            print(hexcode, model, tp, name)
