#pragma once

#include <QByteArray>

#include "pacore/color/named_colors.h"

// Every six-digit hex code in a plain text (a report of this program or any other text), in the
// order of the text, with empty names. Never fails.
NamedColors import_txt_colors(const QByteArray& bytes);
