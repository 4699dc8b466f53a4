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

// The palette as the style sheet paints it: the work-area and list backgrounds with their value
// moved away from the text (hue and saturation kept) where the text would not read on them at
// 4.5:1; only the "Dark Grey" background needs it. The views' outlines and the icons keep the
// palette itself.
Palette legible(const Palette& palette);

// Text colors for the accent surfaces, whose colors follow the theme while the text colors follow
// the background: each reads on its surface with a contrast of at least 4.5:1. Each is the
// palette's own text color when that reads, otherwise the themes' other text grey (1A1A1A or
// E5E5E5), otherwise black or white.
struct Faces
{
    QString face_char;      // on qc_list_over: buttons, the chosen tab, highlighted menu entries,
                            // hovered list items, step buttons of number boxes
    QString face_char_over; // the same under the mouse
    QString selected_char;  // on qc_list_selected: pressed buttons and selected text or items
};
Faces faces(const Palette& palette);

// The style-sheet template with its placeholders replaced: the font families quoted and joined
// by ", " (an empty pair of quotes for none), the weight in hundreds times 100, the size in
// pixels, and the colors of legible(palette) as "#RRGGBB"; besides the palette's seven,
// "$qc_face_char", "$qc_face_char_over" and "$qc_selected_char" take the colors of faces() of it.
// "$qc_arrow_up" and "$qc_arrow_down" take the paths of the pictures that write_arrows() makes in
// `icon_dir`.
QString fill_style_sheet(const QString& style_template, const Palette& palette,
                         const QStringList& font_family, int font_weight, int font_size,
                         const QString& icon_dir = QString());

// The pictures the style sheet draws the arrows of number boxes and lists with, in the text color
// of their face (Faces::face_char), written into `dir` under names that carry that color. False
// when they cannot be written.
bool write_arrows(const Palette& palette, const QString& dir);

} // namespace theme
