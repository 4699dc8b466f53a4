#pragma once

#include <QByteArray>

#include "pacore/color/named_colors.h"

// Pencil palette XML: a doctype line, "<palette>", one "colour" element per color with red, green
// and blue padded so that the attributes line up, alpha 255 and the name, then "</palette>". In
// names, "&", "<" and "'" become references; characters that XML does not allow become spaces.
QByteArray export_xml_colors(const ExportColorList& list);

// All "colour" elements in document order, then all "color" elements, read leniently (names of
// elements and attributes in any letter case, no network, no external entities). An element is
// read from red/r, green/g, blue/b, else hue/h, saturation/s, value/v, else rgb, as a color text,
// else from a cmyk attribute "#CCMMYYKK" through the CMYK conversion (white when unreadable);
// elements with none of these are skipped. The text is UTF-8, or UTF-16 with a byte-order mark;
// text that is not valid UTF-8 is read as Latin-1 with a note saying so. Throws InvalidArgument
// for 0 bytes, for a text cut off (a tag left open at its end, a root element without its end
// tag) and when the bytes cannot be parsed at all.
NamedColors import_xml_colors(const QByteArray& bytes);
