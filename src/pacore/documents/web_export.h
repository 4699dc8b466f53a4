#pragma once

#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "pacore/color/named_colors.h"
#include "pacore/documents/export.h"

// Palettes for web pages: CSS custom properties, SCSS variables and a design-tokens JSON file
// whose every token has "$type": "color". All three give the same colors the same identifiers.

// The identifier of each name, in order. The rule, applied to each name:
//  1. the name in Unicode normalisation form C, lower-cased;
//  2. every letter and digit (any script) stays; every run of other characters ("_" included,
//     which SCSS treats as "-") becomes one "-", and "-" at either end is dropped;
//  3. an empty result becomes "color"; a result that begins with a digit gets "color-" in front;
//  4. an identifier given before gets the smallest suffix "-2", "-3", ... that makes it new.
// So "Sky 1-3" gives "sky-1-3", "Été / Noon" gives "été-noon", "3D" gives "color-3d", and the
// names "a", "A" and "a-2" give "a", "a-2" and "a-2-2".
QStringList web_identifiers(const QStringList& names);

// The colors of records for a web palette: per record, the five colors in display order, each
// followed by its assistant colors, named as the exchange formats name them ("Sky 1-3",
// "Sky 1-3-1"); with `grid`, each record's board grid as the grid companion files hold it.
ExportColorList web_color_list(const std::vector<PaletteRecord>& records, bool grid = false);

// ":root {", one line "    --{identifier}: #rrggbb;" per color, "}".
QByteArray export_css(const ExportColorList& list);

// One line "${identifier}: #rrggbb;" per color.
QByteArray export_scss(const ExportColorList& list);

// A JSON object with one token per color in order, keyed by its identifier:
// {"$type": "color", "$value": "#rrggbb", "$description": the color's name (left out when empty)}.
QByteArray export_design_tokens(const ExportColorList& list);
