#pragma once

#include <optional>

#include <QIcon>
#include <QString>
#include <QStringList>

// The themed icons: SVG templates filled with two theme colors, written into the temporary folder
// of the run and loaded from there, so that a theme change repaints every icon in its colors.
namespace icon {

// The nineteen names that have a template, in no particular order.
const QStringList& names();

// The whole SVG text of icon `name` in the colors `forecolor` and `backcolor` (six hex digits,
// no "#"), or nothing when `name` has no template.
std::optional<QString> svg_text(const QString& name, const QString& forecolor,
                                const QString& backcolor);

// Writes the SVG of icon `name` in the two colors to `path`, replacing an earlier file. False when
// `name` has no template or the file cannot be written.
bool write_svg(const QString& name, const QString& forecolor, const QString& backcolor,
               const QString& path);

// Writes `name`.svg into `temp_dir` (replacing an earlier file) and returns an icon of it. Returns
// `fallback` unchanged when `temp_dir` is no existing folder, `name` has no template or the file
// cannot be written.
QIcon get_icon(const QString& name, const QString& forecolor, const QString& backcolor,
               const QString& temp_dir, const QIcon& fallback);

} // namespace icon
