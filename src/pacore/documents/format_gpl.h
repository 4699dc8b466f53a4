#pragma once

#include <QByteArray>

#include "pacore/color/named_colors.h"

// GIMP palette text: the line "GIMP Palette", a "Name:" line, then per color R and G each left-aligned in five
// characters, B, and a tab and the name when there is one. Line breaks and 0 characters in a name
// become spaces, so that a name cannot add lines of its own to the file.
// `palette_name`, when not empty, is written as the "Name:" header (on one line), so that other
// programs name the palette after the set or depot rather than after the file.
QByteArray export_gpl_colors(const ExportColorList& list, const QString& palette_name = QString());

// Every line of three or more items separated by white space is one color: the first three items
// read as a color text (white when unreadable) and the rest of the line, as written, its name
// ("black (  0   0   0)" keeps its spaces). Comment lines ("#"), the "Name:" and "Columns:"
// headers and shorter lines (the "GIMP Palette" line) are skipped. The text is UTF-8, or UTF-16
// with a byte-order mark; text that is not valid UTF-8 is read as Latin-1 with a note saying so.
// Throws InvalidArgument for 0 bytes and broken UTF-16.
NamedColors import_gpl_colors(const QByteArray& bytes);
