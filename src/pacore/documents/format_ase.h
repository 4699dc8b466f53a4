#pragma once

#include <vector>

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

#include "pacore/color/named_colors.h"

// One color of an Adobe swatch exchange (ASE) file. `type` is "Global", "Spot" or "Process";
// `mode` is "RGB", "CMYK", "LAB" or "Gray" (another four-letter model read from a file keeps its
// text, trimmed); `values` are the model's components as stored (single precision): RGB, CMYK
// and gray in [0, 1], Lab as L / 100, a, b. Up to four values are held without an allocation of
// their own (files hold thousands of entries).
using AseValues = QVarLengthArray<double, 4>;
struct AseEntry
{
    QString name;
    QString type = QStringLiteral("Process");
    QString mode = QStringLiteral("RGB");
    AseValues values;

    bool operator==(const AseEntry& other) const
    {
        return name == other.name && type == other.type && mode == other.mode &&
               values == other.values;
    }
};

// The bytes of an ASE file (version 1.0) with one color block per entry and no groups. Throws
// InvalidArgument for an unknown type or mode, a wrong number of values or a name that does not
// fit its 16-bit length field.
QByteArray write_ase(const std::vector<AseEntry>& entries);

// The colors of an ASE file in file order, those inside groups included (group start and end
// blocks carry no color). Throws InvalidArgument for bytes that are not an ASE file and for a
// block that runs past the end or past its own length.
std::vector<AseEntry> read_ase(const QByteArray& bytes);

// One exchange swatch file from the colors and names: `ctp` picks the model ("cmyk", "lab",
// "gray"; "rgb", "hsv" and anything else write RGB), `asetp` the type ("spot", "global",
// "process", any letter case).
QByteArray export_ase_colors(const ExportColorList& list, const QString& ctp, const QString& asetp,
                             const WhiteRef& white_ref = d65_white_ref);

// The colors of an exchange swatch file as hex codes with their names; an unknown model reads as
// white. Throws InvalidArgument for a broken file or a color with too few values.
NamedColors import_ase_colors(const QByteArray& bytes, const WhiteRef& white_ref = d65_white_ref);
