#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QStringList>

// The interface theme: the seven palette colors computed from the theme and background settings,
// the outline colors the views draw with, and the style sheet filled from its template.
namespace theme {

// Six hex digits each, upper case, no "#".
struct Palette
{
    QString qc_char;          // text
    QString qc_char_over;     // text under the mouse
    QString qc_list;          // list and panel background
    QString qc_list_over;     // list item under the mouse
    QString qc_list_selected; // selected item; also the icons' foreground
    QString qc_workarea;      // work-area background
    QString qc_workarea_over; // work-area highlight

    bool operator==(const Palette& other) const;
};

using Rgb = std::array<int, 3>; // 0 to 255

// Outline colors: activated things, everything else, the wheel's edge.
struct Outlines
{
    Rgb positive;
    Rgb negative;
    Rgb wheel_edge;
};

// The palette of `style_id` (1 to 16) with the parts that `bakgd_id` (0 to 16; 0 keeps the
// theme's own) overrides. Nothing for style 0, the platform's own look, or ids out of range.
std::optional<Palette> palette(int style_id, int bakgd_id);

// The outline colors of a palette; without one (style 0) the fixed grey, near-white and white.
Outlines outlines(const std::optional<Palette>& palette);

// The style-sheet template with its placeholders replaced: the font families quoted and joined
// by ", " (an empty pair of quotes for none), the weight in hundreds times 100, the size in
// pixels, and the palette colors as "#RRGGBB".
QString fill_style_sheet(const QString& style_template, const Palette& palette,
                         const QStringList& font_family, int font_weight, int font_size);

} // namespace theme
