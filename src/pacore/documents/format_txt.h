#pragma once

#include <QByteArray>

#include "pacore/color/named_colors.h"

// A palette as plain text, with empty names. A text whose every line apart from blank lines and
// ";" comments is a single eight-digit AARRGGBB code (the layout of one paint program's palettes)
// gives those colors without their alpha; any other text (a report of this program or any other
// text) gives every six-digit hex code in the order of the text. UTF-16 with a byte-order mark is
// read as such. Never fails.
NamedColors import_txt_colors(const QByteArray& bytes);
