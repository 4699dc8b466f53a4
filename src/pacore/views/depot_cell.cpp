/*
 * Prepares palette records for the depot's cells and chooses what a dropped file becomes. Names
 * and descriptions are cut to their first piece, and times are passed through fmt_im_time whenever
 * a record is shown or takes a new result. boxes lays out the five color boxes of a cell.
 * generated_description builds a default text from the five color words and the fixed board's
 * names or color words.
 */
#include "pacore/views/depot_cell.h"

#include <cmath>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "pacore/check.h"
#include "pacore/views/window_rules.h"
#include "pacore/fill_places.h"
#include "pacore/tr_in.h"

namespace depot_cell {

namespace {

QString first_piece(const QString& text, const QString& cuts)
{
    QString piece;
    // Cut characters before any text are skipped; the first cut after some text ends the piece. A
    // piece of spaces alone still ends the search and trims to empty.
    for (const QChar ch : text) {
        if (cuts.contains(ch)) {
            if (!piece.isEmpty())
                break;
            continue;
        }
        piece.append(ch);
    }
    return piece.trimmed();
}

} // namespace

QString norm_name(const QString& name)
{
    return first_piece(name, QStringLiteral("\v\a\f\n\r\t"));
}

QString norm_desc(const QString& desc)
{
    // Only vertical tab, bell and form feed cut a description, so line feeds and tabs stay inside
    // it.
    return first_piece(desc, QStringLiteral("\v\a\f"));
}

PaletteRecord cell_record(PaletteRecord record)
{
    record.name = norm_name(record.name);
    record.desc = norm_desc(record.desc);
    // The record is taken by value, so the caller's copy keeps its raw name, description and time.
    record.time =
        fmt_im_time(nlohmann::ordered_json::array({record.time.first, record.time.second}));
    return record;
}

void take_result(PaletteRecord& cell, const PaletteRecord& result, double now)
{
    cell.colors = result.colors;
    cell.rule = result.rule;
    cell.grid_locations = result.grid_locations;
    cell.grid_assitlocs = result.grid_assitlocs;
    cell.grid_list = result.grid_list;
    cell.grid_values = result.grid_values;
    // Name and description stay as they were; the first time is kept and the second becomes now.
    cell.time = fmt_im_time(nlohmann::ordered_json::array({cell.time.first, now}), now);
}

Boxes boxes(double width, double height, double coset_ratio)
{
    // Example: 400 x 300 with ratio 0.8 gives s 120, four quadrant boxes around (200, 150), a
    // fifth at (140, 90) over the middle, and radius 13.33.
    const double s = std::floor(std::min(width, height) * coset_ratio / 2.0);
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    Boxes result;
    result.boxes = {Box{cx - s, cy - s, s, s}, Box{cx, cy - s, s, s}, Box{cx - s, cy, s, s},
                    Box{cx, cy, s, s}, Box{cx - s / 2.0, cy - s / 2.0, s, s}};
    result.radius = s / 9.0;
    return result;
}

QString hsv_word(const Hsv& hsv)
{
    const auto [shade, hue] = Color::sign(Triple(hsv));
    return window_rules::color_name(shade, hue);
}

QString color_word(const Color& color)
{
    return hsv_word(color.hsv());
}

QString generated_description(const PaletteRecord& record)
{
    QStringList names;
    for (const int i : display_order)
        names << color_word(record.colors[size_t(i)]);
    QString text = fill_places(
                       tr_in("Info", "This color set includes: {}, {}, {}, {} and {}."), names) +
                   QLatin1Char('\n');

    const GridList& list = record.grid_list;
    // With no fixed board, the text ends without the trailing newline that the fixed-board
    // sentence gets.
    if (list.colors.empty())
        return text + tr_in("Info", "A gradient color board is attached.");

    QStringList entries;
    for (size_t i = 0; i < list.colors.size(); ++i) {
        // A board with fewer names than colors falls back to the color word for the missing ones.
        const std::string& own = i < list.names.size() ? list.names[i] : std::string();
        if (!own.empty())
            entries << QString::fromStdString(own);
        else
            entries << hsv_word(Color::hec2hsv(list.colors[i]));
    }
    QString listed;
    const int n = entries.size();
    const QString comma = tr_in("Info", ", ");
    // Example: six entries give "a, b, c, d, e etc."; three give "a, b and c"; one gives it alone.
    // n is never 0 here, since an empty board returned above.
    if (n > 5)
        listed = QStringList(entries.mid(0, 5)).join(comma) + tr_in("Info", " etc.");
    else if (n >= 2)
        listed = QStringList(entries.mid(0, n - 1)).join(comma) + tr_in("Info", " and ") +
                 entries.last();
    else
        listed = entries.first();
    QString sentence =
        fill_places(tr_in("Info", "A fixed color board is attached, including: {}."), {listed});
    // The list may end in a period of its own (" etc.", a name such as "No. 2."): one is enough.
    if (sentence.endsWith(QLatin1String("..")))
        sentence.chop(1);
    return text + sentence + QLatin1Char('\n');
}

Incoming incoming_kind(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // The extension is taken after the last dot of the file name only, so a dot in a folder name
    // does not count; "a.ZTC" lowers to a depot file.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return Incoming::Refused;
    const QString extension = name.mid(dot + 1).toLower();
    if (extension == QLatin1String("ztc") || extension == QLatin1String("json"))
        return Incoming::Depot;
    static const QStringList set_extensions = {"zts", "txt", "aco", "ase", "gpl", "xml"};
    return set_extensions.contains(extension) ? Incoming::Set : Incoming::Refused;
}

} // namespace depot_cell
