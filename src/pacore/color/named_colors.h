#pragma once

#include <array>
#include <vector>

#include <QString>
#include <QStringList>

#include "pacore/color/color.h"

// A flat palette as the exchange-format readers give it: six-digit upper-case hex codes with a
// name each (names may be empty).
struct NamedColors
{
    QStringList colors; // "FF8000"
    QStringList names;  // same length as colors
    // What the reader read otherwise than written or left out (text read as Latin-1, lines that
    // hold no color), one remark each for the user; empty when the file was read as written.
    QStringList notes;

    bool operator==(const NamedColors& other) const
    {
        return colors == other.colors && names == other.names;
    }
};

// The flattened records that the exchange-format writers take: whole colors, so that a format
// can write the stored HSV of a color and not only its hex code, with a name each.
struct ExportColorList
{
    std::vector<Color> colors;
    QStringList names; // same length as colors
};

// The reference white (Xn, Yn, Zn) for Lab values in swatch files.
using WhiteRef = std::array<double, 3>;
