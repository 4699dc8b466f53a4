#!/usr/bin/env python3
"""Writes the palette corpus of this folder: small files in the layouts that other programs
write, each read by test_palette_corpus.cpp with its expected colors and names. The files are
committed; run this only to change them."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(here, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


# GIMP palettes: comment lines, the Name and Columns headers, CRLF, padded values, tab names.
write("gimp_comments.gpl",
      "GIMP Palette\r\nName: Sunset Strip Colors\r\nColumns: 4\r\n#\r\n# Made by hand for the tests\r\n"
      "  255 128   0\tSunset Orange\r\n 18  52  86\tDeep Sea\r\n0 0 0\r\n")
write("gimp_bom.gpl", "\ufeffGIMP Palette\nName: With a byte-order mark\n255 0 0\tRot\n0 255 0\tGr\u00fcn\n")
write("gimp_utf16le.gpl", b"\xff\xfe" + "GIMP Palette\r\nName: Wide text\r\n0 0 255\tBlau\r\n255 255 0\t\u9ec4\u8272\r\n"
      .encode("utf-16-le"))
write("gimp_padded.gpl", "GIMP Palette\n255  128  0    Sunset Orange\n0    0    0    \n")
write("gimp_utf16_no_bom.gpl", "GIMP Palette\n255 0 0 Red\n".encode("utf-16-le"))
# Older files are Latin-1; the names of grey ramps line their numbers up with runs of spaces.
write("gimp_latin1.gpl", "GIMP Palette\nName: Farben\n255 0 0\tRot\n0 255 0\tGr\u00fcn\n0 0 255\tBleu fonc\u00e9\n"
      .encode("latin-1"))
write("gimp_spaced_names.gpl", "GIMP Palette\n  0   0   0\tblack (  0   0   0)\n128 128 128    mid  grey  \n")

# Plain text: UTF-16 with a byte-order mark; ARGB lines with ";" comments.
write("text_utf16be.txt", b"\xfe\xff" + "Colors: #FF8000, 123456\n".encode("utf-16-be"))
write("argb_lines.txt",
      ";paint.net Palette File\r\n;Lines that start with a semicolon are comments\r\n"
      ";Colors are written as AARRGGBB, for example FF00FF00 is green\r\n;Palette Name: Corpus\r\n"
      "FFFF8000\r\n80123456\r\nff00ff00\r\n\r\n")
# One line of a paint program's palette that is no AARRGGBB code: the others still count.
write("argb_one_bad_line.txt",
      ";paint.net Palette File\r\n;Palette Name: Corpus\r\nFFFF8000\r\n80123456\r\nnot a color\r\nff00ff00\r\n")
write("text_utf16_no_bom.txt", "FF8000 123456\n".encode("utf-16-le"))


# Adobe swatch exchange with groups.
def ase_name(text):
    units = text.encode("utf-16-be") + b"\0\0"
    return struct.pack(">H", len(units) // 2) + units


def ase_color(name, model, values, kind=2):
    body = ase_name(name) + model + b"".join(struct.pack(">f", v) for v in values) + struct.pack(">H", kind)
    return struct.pack(">HI", 0x0001, len(body)) + body


def ase_group(name):
    body = ase_name(name)
    return struct.pack(">HI", 0xC001, len(body)) + body


ase_group_end = struct.pack(">HI", 0xC002, 0)
blocks = [ase_group("Warm"), ase_color("Orange", b"RGB ", [1.0, 0.5, 0.0]), ase_color("Paper", b"Gray", [1.0]),
          ase_group_end, ase_color("Ink", b"CMYK", [0.0, 0.0, 0.0, 1.0], 0)]
write("groups.ase", b"ASEF" + struct.pack(">HHI", 1, 0, len(blocks)) + b"".join(blocks))
write("only_a_group.ase", b"ASEF" + struct.pack(">HHI", 1, 0, 2) + ase_group("Empty") + ase_group_end)


# Adobe color swatches: names without the closing 0, names with surrogate pairs.
def aco(records, with_nul):
    v1 = struct.pack(">HH", 1, len(records)) + b"".join(struct.pack(">5H", *comps) for comps, _ in records)
    v2 = struct.pack(">HH", 2, len(records))
    for comps, name in records:
        units = name.encode("utf-16-be") + (b"\0\0" if with_nul else b"")
        v2 += struct.pack(">5H", *comps) + struct.pack(">HH", 0, len(units) // 2) + units
    return v1 + v2


write("names_without_nul.aco", aco([((0, 65535, 32896, 0, 0), "Sunset Orange"), ((0, 0, 0, 0, 0), "Night")], False))
write("surrogate_pairs.aco", aco([((0, 65535, 65535, 0, 0), "Sun \U0001F31E"), ((0, 4626, 13364, 22102, 0), "Sea")], True))

# Swatch lists in XML: entries in CMYK only, beside RGB ones.
write("cmyk_swatches.xml",
      '<?xml version="1.0" encoding="UTF-8"?>\n<SCRIBUSCOLORS Name="Corpus">\n'
      '<COLOR NAME="Black" CMYK="#000000ff" Spot="0" Register="0"/>\n'
      '<COLOR NAME="Magenta" CMYK="#00ff0000"/>\n<COLOR NAME="Red" RGB="#ff0000"/>\n'
      '<COLOR NAME="Half cyan" CMYK="#80000000"/>\n</SCRIBUSCOLORS>\n')
write("pencil_crlf.xml",
      "<!DOCTYPE PencilPalette>\r\n<palette>\r\n"
      "    <colour red='255' green='128' blue='0'   alpha='255' name='Sunset Orange'/>\r\n"
      "    <colour red='18'  green='52'  blue='86'  alpha='255' name='Deep Sea'/>\r\n</palette>\r\n")

write("pencil_utf16le.xml", b"\xff\xfe" + ('<?xml version="1.0" encoding="UTF-16"?>\r\n<palette>\r\n'
      "    <colour red='0'   green='0'   blue='255' alpha='255' name='Blau'/>\r\n</palette>\r\n").encode("utf-16-le"))

# A Pencil palette cut in half: its first colors must not pass for the whole file.
write("pencil_cut.xml",
      "<!DOCTYPE PencilPalette>\n<palette>\n"
      "    <colour red='255' green='128' blue='0'   alpha='255' name='Sunset Orange'/>\n"
      "    <colour red='18'  green='52'  blue='86'  alpha='255' name='Deep Sea'/>\n")

# A picture under a palette's name holds no color.
png = (b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00\x90wS\xde"
       b"\x00\x00\x00\x0cIDATx\x9cc\xf8\xff\xff?\x00\x05\xfe\x02\xfe\xa75\x81\x84\x00\x00\x00\x00IEND\xaeB`\x82")
for name in ("picture.gpl", "picture.txt", "picture.xml", "picture.aco", "picture.ase"):
    write(name, png)
