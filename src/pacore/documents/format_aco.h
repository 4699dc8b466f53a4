#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>

#include "pacore/color/named_colors.h"

// One color record of an Adobe color swatch (ACO) file: the color space number (0 RGB, 1 HSV,
// 2 CMYK, 7 Lab, 8 gray) with its four raw 16-bit components, and the name of the version 2
// section (empty in version 1).
struct AcoSwatch
{
    std::uint16_t space = 0;
    std::array<std::uint16_t, 4> comps{};
    QString name;

    bool operator==(const AcoSwatch& other) const
    {
        return space == other.space && comps == other.comps && name == other.name;
    }
};

// The bytes of an ACO file: a version 1 section (records without names) followed by a version 2
// section (records with UTF-16 names; characters beyond 16 bits as surrogate pairs). Throws
// InvalidArgument for a name too long for its 16-bit length field or more swatches than a 16-bit
// count holds.
QByteArray write_aco(const std::vector<AcoSwatch>& swatches);

// The swatches of an ACO file: the version 2 section when there is one, else version 1 with
// empty names. A name's length field may count its closing 0 or not (some programs write no
// closing 0); surrogate pairs read as one character. Throws InvalidArgument when the bytes are
// shorter than their counts promise.
std::vector<AcoSwatch> read_aco(const QByteArray& bytes);

// One swatch file from the colors and names: `ctp` picks the color space ("rgb", "hsv", "cmyk",
// "lab", "gray"; anything else counts as "rgb"), `white_ref` is the reference white for Lab.
QByteArray export_aco_colors(const ExportColorList& list, const QString& ctp,
                             const WhiteRef& white_ref = d65_white_ref);

// The colors of a swatch file as hex codes with their names (empty in version 1 files); an
// unknown color space reads as white. Throws InvalidArgument for a broken file.
NamedColors import_aco_colors(const QByteArray& bytes, const WhiteRef& white_ref = d65_white_ref);
