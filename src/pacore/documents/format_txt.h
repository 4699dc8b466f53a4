#pragma once

#include <QByteArray>

#include "pacore/color/named_colors.h"

// A palette as plain text, with empty names. A text in the layout of one paint program's palettes
// (its first line apart from blank lines and ";" comments is a single eight-digit AARRGGBB code,
// or such lines are at least as many as the others) gives those colors without their alpha, and
// a note naming the lines that hold no such code; any other text (a report of this program or
// any other text) gives every six-digit hex code in the order of the text. UTF-16 with a
// byte-order mark is read as such. Never fails.
NamedColors import_txt_colors(const QByteArray& bytes);
