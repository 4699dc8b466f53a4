#pragma once

#include <QByteArray>

#include "pacore/color/named_colors.h"

// GIMP palette text: the line "GIMP Palette", then per color R and G each left-aligned in five
// characters, B, and a tab and the name when there is one. Line breaks and 0 characters in a name
// become spaces, so that a name cannot add lines of its own to the file.
QByteArray export_gpl_colors(const ExportColorList& list);

// Every line of three or more items separated by white space is one color: the first three items
// read as a color text (white when unreadable) and the rest joined by spaces as its name. Comment
// lines ("#"), the "Name:" and "Columns:" headers and shorter lines (the "GIMP Palette" line) are
// skipped. The text is UTF-8, or UTF-16 with a byte-order mark; throws InvalidArgument for
// invalid UTF-8.
NamedColors import_gpl_colors(const QByteArray& bytes);
