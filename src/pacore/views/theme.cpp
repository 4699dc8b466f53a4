/*
 * Builds the interface colors from numbered schemes and fills a style-sheet template with them.
 * palette() takes the accent colors from the style's scheme and the text and surface colors from
 * the background's scheme. legible() then moves the surfaces until the palette's texts read on
 * them, and faces() picks text colors for the accent surfaces. fill_style_sheet() and
 * write_arrows() both take the arrow color from faces() of the legible palette. So for the same
 * palette and directory, the paths the sheet names are the files write_arrows() writes.
 */
#include "pacore/views/theme.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "pacore/color/color.h"
#include "pacore/color/contrast.h"
#include "pacore/views/icon.h"

namespace theme {

namespace {

QString hex_of(double h, double s, double v)
{
    // The conversion takes hue in [0, 360): theme offsets can leave it.
    double hue = std::fmod(h, 360.0);
    // fmod keeps the sign of h, so -20 stays -20 and becomes 340 here, while 380 has already
    // become 20.
    if (hue < 0.0)
        hue += 360.0;
    return QString::fromStdString(Color::hsv2hec(Triple(std::array<double, 3>{hue, s, v})));
}

Rgb rgb_of(const QString& hex)
{
    const auto rgb = Color::hec2rgb(hex.toStdString());
    return {int(rgb[0]), int(rgb[1]), int(rgb[2])};
}

// The colors a background id sets; the theme's hover and selection colors are kept by
// leaving list_over and list_selected empty.
Palette scheme(int id, bool with_accents)
{
    Palette p;
    // Ids 1 to 4 are greys. Ids 1 and 2 are light, with work-area value 1.0 and 0.8. Ids 3 and 4
    // are dark, with 0.4 and 0.15. sign makes the list and hover shades darker on light grounds
    // and lighter on dark ones. For id 2: g 0.8, list 0.72, work-area highlight 0.75.
    if (id == 1 || id == 2 || id == 3 || id == 4) {
        const bool light = id <= 2;
        const double g = light ? 1.0 - (id - 1) * 0.2 : 0.4 - (id - 3) * 0.25;
        const double sign = light ? -1.0 : 1.0;
        p.qc_char = hex_of(0, 0, light ? 0.1 : 0.9);
        p.qc_char_over = hex_of(0, 0, light ? 0.0 : 1.0);
        p.qc_list = hex_of(0, 0, g + sign * 0.08);
        p.qc_workarea = hex_of(0, 0, g);
        p.qc_workarea_over = hex_of(0, 0, g + sign * (light ? 0.05 : 0.1));
        if (with_accents) {
            p.qc_list_over = hex_of(0, 0, g + sign * 0.16);
            p.qc_list_selected = hex_of(0, 0, light ? 0.35 : 1.0);
        }
    } else if (id >= 5 && id <= 10) {
        // Ids 5 to 10 are light tints six hues 60 degrees apart, from 25 (id 5) to 325 (id 10).
        // Offsets such as h - 30 can go below zero, and hex_of wraps them: 25 - 30 becomes 355.
        const double h = (id - 5) * 60 + 25, s = 0.05, v = 1.0;
        p.qc_char = hex_of(0, 0, 0.1);
        p.qc_char_over = hex_of(0, 0, 0.0);
        p.qc_list = hex_of(h + 10, s + 0.24, v - 0.02);
        p.qc_workarea = QStringLiteral("FFFFFF");
        p.qc_workarea_over = hex_of(h + 5, s + 0.1, v - 0.01);
        if (with_accents) {
            p.qc_list_over = hex_of(h - 10, s + 0.32, v - 0.03);
            p.qc_list_selected = hex_of(h - 30, s + 0.42, 0.9);
        }
    } else if (id >= 11 && id <= 16) {
        // Ids 11 to 16 are dark tints starting at hue 5, so id 11's hover hue 5 - 10 wraps to 355.
        const double h = (id - 11) * 60 + 5, s = 1.0, v = 0.05;
        p.qc_char = hex_of(0, 0, 0.9);
        p.qc_char_over = hex_of(0, 0, 1.0);
        p.qc_list = hex_of(h + 10, s - 0.24, v + 0.24);
        p.qc_workarea = QStringLiteral("000000");
        p.qc_workarea_over = hex_of(h + 5, s - 0.1, v + 0.06);
        if (with_accents) {
            p.qc_list_over = hex_of(h - 10, s - 0.32, v + 0.36);
            p.qc_list_selected = hex_of(h - 30, s - 0.32, 0.64);
        }
    }
    // Any other id, 0 included, leaves all seven fields empty.
    return p;
}

// Text on `surface`: `preferred` when it reads (4.5:1), else the better reading of the themes'
// two text greys when that reads, else black or white.
QString readable_on(const QString& surface, const QString& preferred)
{
    constexpr double text_ratio = 4.5;
    const Rgb ground = rgb_of(surface);
    if (contrast::ratio(rgb_of(preferred), ground) >= text_ratio)
        return preferred;
    const QString dark = QStringLiteral("1A1A1A");
    const QString light = QStringLiteral("E5E5E5");
    // Of the two greys, the one with the higher ratio on the surface wins; on a tie, the dark one
    // wins.
    const QString grey = contrast::ratio(rgb_of(dark), ground) >= contrast::ratio(rgb_of(light), ground)
                             ? dark
                             : light;
    if (contrast::ratio(rgb_of(grey), ground) >= text_ratio)
        return grey;
    // Neither grey reaches 4.5:1 here. Only a black result of standing_out gives black; anything
    // else it returns gives white.
    const Rgb plain = contrast::standing_out(rgb_of(grey), ground, text_ratio);
    return plain == Rgb{0, 0, 0} ? QStringLiteral("000000") : QStringLiteral("FFFFFF");
}

// The picture of an arrow ("up" or "down") in the color `mark`: the color is in the name, so that
// a new theme never meets a picture of the old one cached under the same name.
QString arrow_path(const QString& dir, const QString& direction, const QString& mark)
{
    return QDir::fromNativeSeparators(dir) + QStringLiteral("/arrow_%1_%2.svg").arg(direction, mark);
}

QString quoted_families(const QStringList& families)
{
    if (families.isEmpty())
        return QStringLiteral("\"\"");
    QStringList quoted;
    // family is a copy, so removing characters leaves the caller's list untouched.
    for (QString family : families) {
        // A quote, backslash or line break inside a name would end the string early and make
        // Qt drop the whole sheet; a font name never needs them.
        family.remove(QRegularExpression(QStringLiteral("[\"\\\\\\r\\n]")));
        quoted << QLatin1Char('"') + family + QLatin1Char('"');
    }
    return quoted.join(QStringLiteral(", "));
}

// `surface` with its value moved away from the two texts, hue and saturation kept, until both
// read on it (4.5:1); as it is when they already do.
QString surface_for(const QString& surface, const QString& text, const QString& text_over)
{
    constexpr double text_ratio = 4.5;
    const auto reads = [&](const QString& hex) {
        const Rgb ground = rgb_of(hex);
        return contrast::ratio(rgb_of(text), ground) >= text_ratio &&
               contrast::ratio(rgb_of(text_over), ground) >= text_ratio;
    };
    if (reads(surface))
        return surface;
    const auto rgb = Color::hec2rgb(surface.toStdString());
    const Color color(Triple(rgb[0], rgb[1], rgb[2]), "rgb");
    // The direction depends only on the plain text color. Text lighter than the surface darkens
    // it, and darker text lightens it.
    const bool darken = contrast::luminance(rgb_of(text)) > contrast::luminance(rgb_of(surface));
    // The value moves in steps of 0.01 until both texts read, stopping at either end of [0, 1].
    // From a value of 0.4 with light text, it tries 0.39, 0.38 and so on down toward 0.
    for (int step = 1; step <= 100; ++step) {
        const double v = color.v() + (darken ? -0.01 : 0.01) * step;
        if (v < 0.0 || v > 1.0)
            break;
        const QString moved = hex_of(color.h(), color.s(), v);
        if (reads(moved))
            return moved;
    }
    // When no step reads, the end of the direction taken is used: black when darkening, white when
    // lightening.
    return darken ? QStringLiteral("000000") : QStringLiteral("FFFFFF");
}

} // namespace

bool Palette::operator==(const Palette& other) const
{
    return qc_char == other.qc_char && qc_char_over == other.qc_char_over &&
           qc_list == other.qc_list && qc_list_over == other.qc_list_over &&
           qc_list_selected == other.qc_list_selected && qc_workarea == other.qc_workarea &&
           qc_workarea_over == other.qc_workarea_over;
}

std::optional<Palette> palette(int style_id, int bakgd_id)
{
    // Style 0 gets no palette, as do ids out of range. Background 0 keeps the style's own colors.
    if (style_id < 1 || style_id > 16 || bakgd_id < 0 || bakgd_id > 16)
        return std::nullopt;
    Palette p = scheme(style_id, true);
    if (bakgd_id != 0) {
        // The background scheme is made without accents. list_over and list_selected therefore
        // stay from the style, so accents follow the theme while text and surfaces follow the
        // background.
        const Palette background = scheme(bakgd_id, false);
        p.qc_char = background.qc_char;
        p.qc_char_over = background.qc_char_over;
        p.qc_list = background.qc_list;
        p.qc_workarea = background.qc_workarea;
        p.qc_workarea_over = background.qc_workarea_over;
    }
    return p;
}

Outlines outlines(const std::optional<Palette>& palette)
{
    if (!palette)
        return {{80, 80, 80}, {245, 245, 245}, {255, 255, 255}};
    // Positive outlines take the selection color, negative ones the list background, and the wheel
    // edge the work-area highlight.
    return {rgb_of(palette->qc_list_selected), rgb_of(palette->qc_list),
            rgb_of(palette->qc_workarea_over)};
}

Palette legible(const Palette& palette)
{
    // Only the two backgrounds can change. The texts and accent colors pass through as they are.
    Palette sheet = palette;
    sheet.qc_workarea = surface_for(palette.qc_workarea, palette.qc_char, palette.qc_char_over);
    sheet.qc_list = surface_for(palette.qc_list, palette.qc_char, palette.qc_char_over);
    return sheet;
}

Faces faces(const Palette& palette)
{
    // The two face texts sit on the hover accent and start from the two text colors. The selected
    // text sits on the selection color and starts from the work-area background.
    return {readable_on(palette.qc_list_over, palette.qc_char),
            readable_on(palette.qc_list_over, palette.qc_char_over),
            readable_on(palette.qc_list_selected, palette.qc_workarea)};
}

bool write_arrows(const Palette& palette, const QString& dir)
{
    const Palette sheet = legible(palette);
    const QString mark = faces(sheet).face_char;
    // The directory is checked before anything is written. The down arrow is only attempted after
    // the up arrow succeeded.
    return !dir.isEmpty() && QFileInfo(dir).isDir() &&
           icon::write_svg(QStringLiteral("up"), mark, sheet.qc_list_over,
                           arrow_path(dir, QStringLiteral("up"), mark)) &&
           icon::write_svg(QStringLiteral("down"), mark, sheet.qc_list_over,
                           arrow_path(dir, QStringLiteral("down"), mark));
}

QString fill_style_sheet(const QString& style_template, const Palette& palette,
                         const QStringList& font_family, int font_weight, int font_size,
                         const QString& icon_dir)
{
    const Palette legible_palette = legible(palette);
    QString sheet = style_template;
    sheet.replace(QLatin1String("$qc_font_family"), quoted_families(font_family));
    // A weight of 7 becomes "700", and a size of 13 becomes "13px".
    sheet.replace(QLatin1String("$qc_font_weight"), QString::number(font_weight * 100));
    sheet.replace(QLatin1String("$qc_font_size"), QString::number(font_size) + QLatin1String("px"));
    {
        // Inside url("..."): a quote or backslash would end the string.
        const QString mark = faces(legible(palette)).face_char;
        for (const char* direction : {"up", "down"}) {
            QString path = arrow_path(icon_dir, QLatin1String(direction), mark);
            path.remove(QRegularExpression(QStringLiteral("[\"\\\\\\r\\n]")));
            sheet.replace(QLatin1String("$qc_arrow_") + QLatin1String(direction), path);
        }
    }
    const Palette& p = legible_palette;
    const Faces text = faces(p);
    // Longer names first: the shorter ones are their beginnings.
    const std::pair<const char*, const QString*> colors[] = {
        {"$qc_face_char_over", &text.face_char_over},
        {"$qc_selected_char", &text.selected_char},
        {"$qc_face_char", &text.face_char},
        {"$qc_workarea_over", &p.qc_workarea_over},
        {"$qc_workarea", &p.qc_workarea},
        {"$qc_char_over", &p.qc_char_over},
        {"$qc_char", &p.qc_char},
        {"$qc_list_selected", &p.qc_list_selected},
        {"$qc_list_over", &p.qc_list_over},
        {"$qc_list", &p.qc_list},
    };
    // Each placeholder is a plain text replacement with "#" in front of the hex. If "$qc_char"
    // came first, "$qc_char_over" would turn into the text color followed by "_over".
    for (const auto& [name, hex] : colors)
        sheet.replace(QLatin1String(name), QLatin1Char('#') + *hex);
    return sheet;
}

} // namespace theme
