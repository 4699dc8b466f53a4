#pragma once

#include <QByteArray>

#include "pacore/color/named_colors.h"

// GIMP palette text: the line "GIMP Palette", then per color R, G and B each left-aligned in five
// characters and the name. Line breaks inside a name become spaces, so that a name cannot add
// lines of its own to the file.
QByteArray export_gpl_colors(const ExportColorList& list);

// Every line of three or more items separated by white space is one color: the first three items
// read as a color text (white when unreadable) and the rest joined by spaces as its name. Shorter
// lines (the header, a "Columns: 4" line) are skipped. Never fails.
NamedColors import_gpl_colors(const QByteArray& bytes);
