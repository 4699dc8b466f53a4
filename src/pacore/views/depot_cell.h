#pragma once

#include <array>

#include <QString>

#include "pacore/color/transpt.h"
#include "pacore/documents/export.h"

// One depot cell without a screen: the texts and times it keeps, how it takes the result, the
// boxes it paints and the description the information dialog generates for it.
namespace depot_cell {

// A name keeps its first non-empty piece between tabs, line breaks, vertical tabs, bells and form
// feeds, trimmed; empty when nothing remains.
QString norm_name(const QString& name);
// A description is cut the same way but only at vertical tabs, bells and form feeds, so line
// breaks stay.
QString norm_desc(const QString& desc);

// A record as a cell keeps it: name and description normalised, the time pair normalised (an
// unknown time counts as 0).
PaletteRecord cell_record(PaletteRecord record);

// The cell takes the result's colors, rule and board data; its name, description and creation
// time stay and its modification time becomes `now`.
void take_result(PaletteRecord& cell, const PaletteRecord& result, double now);

// The five boxes of a cell w x h with the drawing ratio `coset_ratio`, in drawing order: box i
// shows color 4 - i, so box 4, in the middle and drawn last, shows the main color.
struct Boxes
{
    std::array<Box, 5> boxes;
    double radius = 0.0; // corner radius, side / 9
};
Boxes boxes(double width, double height, double coset_ratio);

// The description generated for a set that has none: the five color names in display order, then
// the attached board (fixed colors, or the gradient). Color names come from the shade and hue
// words (context "Pallisto"), sentences from the context "Info".
QString generated_description(const PaletteRecord& record);

// "Vivid Red" for one color.
QString color_word(const Color& color);
QString hsv_word(const Hsv& hsv);

// What a file dropped or pasted on the depot becomes, by its extension (any letter case): "ztc"
// and "json" replace the depot, "zts", "txt", "aco", "ase", "gpl" and "xml" append one set, and
// anything else is refused.
enum class Incoming
{
    Refused,
    Depot,
    Set,
};
Incoming incoming_kind(const QString& path);

} // namespace depot_cell
