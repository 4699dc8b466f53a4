#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "pacore/color/named_colors.h"
#include "pacore/documents/export.h"

// Conversion between every palette format the program reads and writes, without a window: the
// rules behind pallisto-convert. Bytes in, bytes out; the caller reads and writes the files.

enum class PaletteFormat
{
    Set,    // set document (.zts)
    Depot,  // depot document (.ztc)
    Json,   // either document: read by its "type", written as the source's kind
    Aco,
    Ase,
    Gpl,
    Xml,
    Txt,    // the program's plain-text report
    Css,    // CSS custom properties (write only)
    Scss,   // SCSS variables (write only)
    Tokens, // design tokens JSON (write only)
};

// The format a name given on the command line means: "zts" (or "set"), "ztc" (or "depot"),
// "json", "aco", "ase", "gpl", "xml", "txt", "css", "scss", "tokens"; letter case ignored.
std::optional<PaletteFormat> format_named(const QString& name);

// The format a file name means: names ending in ".tokens.json" or ".tokens" are design tokens,
// otherwise the text after the last "." as format_named reads it. No value for "-" and for
// unknown extensions.
std::optional<PaletteFormat> format_of_path(const QString& path);

// The name of a format as format_named takes it ("zts", "ztc", "json", "aco", ...).
QString format_name(PaletteFormat format);

// False for the web formats, which are only written.
bool format_readable(PaletteFormat format);

// What a file held.
struct PaletteSource
{
    enum class Kind
    {
        Set,    // a set document: one record
        Depot,  // a depot document: any number of records
        Palette // another program's palette: its colors and names, and the custom set they stand for
    };
    Kind kind = Kind::Set;
    std::vector<PaletteRecord> records;
    NamedColors palette; // Palette only
};

// The source, or the message that refused the bytes. A depot some of whose sets were discarded
// gives both: the good sets and message 14 naming the others.
struct SourceRead
{
    std::optional<PaletteSource> source;
    std::optional<DocumentMessage> message;
};

// Reads `bytes` as `format` (which must be readable). Documents ("zts", "ztc" and "json" alike)
// are read by their "type": a set as the program imports it, a depot as it opens it, with the
// folder of `path` in place of "$curr_path$". Palette files are read by the format's reader;
// `path` names the set they stand for.
SourceRead read_palette_source(PaletteFormat format, const QByteArray& bytes, const QString& path,
                               const DocumentSettings& settings);

// Keeps only the set `number` (counted from 1) of a depot, which then converts as a set. Gives the
// failure text when there is no such set or the source is not a depot.
std::optional<QString> pick_depot_set(PaletteSource& source, int number);

// The converted bytes and, for ACO, ASE, GPL and XML written from a set or a depot, the grid
// companion file's bytes when the settings name a grid suffix; or the failure text.
struct Converted
{
    QByteArray bytes;
    std::optional<QByteArray> companion;
    QString failure;
};

// Writes `source` as `format`, as the program exports it with `settings`:
// - "zts": the one set (a depot must hold exactly one); "ztc": every set as a depot; "json": a
//   depot document for a depot, a set document otherwise;
// - "aco", "ase", "gpl", "xml": a set or depot as the program exports it (its colors, a white
//   separator and the colors with their assistant colors; the board grid in the companion); a
//   palette read from another program's file as its own colors and names, without companion;
// - "txt": the report of the sets (a palette as the set it stands for);
// - "css", "scss", "tokens": web_color_list of the sets (the board grid with `grid`), or a
//   palette's own colors and names.
// `output_path`, the file the bytes go to (empty for standard output), names a GPL palette of a
// depot or an unnamed set, as the program's export does (gpl_palette_name).
Converted convert_palette(const PaletteSource& source, PaletteFormat format, const DocumentSettings& settings,
                          bool grid = false, const QString& output_path = QString());
// The same with the output handed to `pieces` as it is made (a set or depot document a few sets at
// a time, the other formats whole) instead of collected: Converted::bytes stays empty. After a
// failure, the pieces already handed over are to be dropped.
Converted convert_palette(const PaletteSource& source, PaletteFormat format,
                          const DocumentSettings& settings, bool grid, const QString& output_path,
                          const TextPieces& pieces);
