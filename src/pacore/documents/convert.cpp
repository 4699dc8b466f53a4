/*
 * Translates format names and file extensions into PaletteFormat, reads bytes into a PaletteSource
 * and writes a source in a chosen format. Other programs' palette files go to their byte readers
 * and become a set; documents go through a one-pass scan and, when that gives no answer, a full
 * JSON parse, with "type" picking the depot or set reader. Writing has a collecting overload built
 * on a streaming one that hands output to a TextPieces callback.
 */
#include "pacore/documents/convert.h"

#include <array>
#include <utility>

#include <QFileInfo>

#include <nlohmann/json.hpp>

#include "pacore/documents/format_aco.h"
#include "pacore/documents/format_ase.h"
#include "pacore/documents/format_gpl.h"
#include "pacore/documents/format_xml.h"
#include "pacore/documents/quick_read.h"
#include "pacore/documents/web_export.h"
#include "pacore/json_depth.h"

namespace {

using Json = nlohmann::ordered_json;

struct FormatName
{
    PaletteFormat format;
    const char* name;
};

// The first entry of each format is its own name.
constexpr std::array<FormatName, 13> format_names{{
    {PaletteFormat::Set, "zts"},
    {PaletteFormat::Set, "set"},
    {PaletteFormat::Depot, "ztc"},
    {PaletteFormat::Depot, "depot"},
    {PaletteFormat::Json, "json"},
    {PaletteFormat::Aco, "aco"},
    {PaletteFormat::Ase, "ase"},
    {PaletteFormat::Gpl, "gpl"},
    {PaletteFormat::Xml, "xml"},
    {PaletteFormat::Txt, "txt"},
    {PaletteFormat::Css, "css"},
    {PaletteFormat::Scss, "scss"},
    {PaletteFormat::Tokens, "tokens"},
}};

// The formats whose bytes go to read_palette_bytes instead of the document readers; txt is read
// this way too.
bool is_palette_format(PaletteFormat format)
{
    return format == PaletteFormat::Aco || format == PaletteFormat::Ase || format == PaletteFormat::Gpl ||
           format == PaletteFormat::Xml || format == PaletteFormat::Txt;
}

// Every stored color string is taken in "hec" notation; the names are copied as they are.
ExportColorList color_list(const NamedColors& palette)
{
    ExportColorList list;
    list.colors.reserve(static_cast<size_t>(palette.colors.size()));
    for (const QString& hec : palette.colors)
        list.colors.emplace_back(hec.toStdString(), "hec");
    list.names = palette.names;
    return list;
}

// Only reached with ACO, ASE, GPL or XML, so the default branch stands for XML; grid selects the
// board-grid bytes for the companion, and gpl_name matters only to GPL.
QByteArray exchange_bytes(PaletteFormat format, const std::vector<PaletteRecord>& records, bool grid,
                          const DocumentSettings& settings, const QString& gpl_name)
{
    switch (format) {
    case PaletteFormat::Aco:
        return export_swatch(records, settings.swatch_ctp, grid, settings.white_ref);
    case PaletteFormat::Ase:
        return export_ase(records, settings.swatch_ctp, settings.ase_type, grid, settings.white_ref);
    case PaletteFormat::Gpl:
        return export_gpl(records, grid, gpl_name);
    default:
        return export_xml(records, grid);
    }
}

// Reached with ACO, ASE, GPL, XML, CSS, SCSS or tokens; the default branch stands for tokens.
QByteArray palette_bytes(PaletteFormat format, const ExportColorList& list, const DocumentSettings& settings)
{
    switch (format) {
    case PaletteFormat::Aco:
        return export_aco_colors(list, settings.swatch_ctp, settings.white_ref);
    case PaletteFormat::Ase:
        return export_ase_colors(list, settings.swatch_ctp, settings.ase_type, settings.white_ref);
    case PaletteFormat::Gpl:
        return export_gpl_colors(list);
    case PaletteFormat::Xml:
        return export_xml_colors(list);
    case PaletteFormat::Css:
        return export_css(list);
    case PaletteFormat::Scss:
        return export_scss(list);
    default:
        return export_design_tokens(list);
    }
}

Converted converted(QByteArray bytes, std::optional<QByteArray> companion = std::nullopt)
{
    return {std::move(bytes), std::move(companion), QString()};
}

Converted failed(const QString& failure)
{
    return {QByteArray(), std::nullopt, failure};
}

} // namespace

// Compares lowercased, so "ZTS", "zts" and "Set" all give PaletteFormat::Set; the first matching
// entry wins.
std::optional<PaletteFormat> format_named(const QString& name)
{
    const QString lower = name.toLower();
    for (const FormatName& entry : format_names)
        if (lower == QLatin1String(entry.name))
            return entry.format;
    return std::nullopt;
}

// Design tokens are checked before the extension because "palette.tokens.json" would otherwise
// give json; "colors.ZTC" gives depot, while "-" and "README" have no dot and give no value.
std::optional<PaletteFormat> format_of_path(const QString& path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    if (name.endsWith(QLatin1String(".tokens.json")) || name.endsWith(QLatin1String(".tokens")))
        return PaletteFormat::Tokens;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    const QString extension = name.mid(dot + 1);
    // "set" and "depot" are names for the command line, not extensions.
    if (extension == QLatin1String("set") || extension == QLatin1String("depot"))
        return std::nullopt;
    return format_named(extension);
}

// Takes the format's first table entry, so Set gives "zts" and Depot "ztc", spellings format_named
// turns back into the same format; empty only for a value without an entry.
QString format_name(PaletteFormat format)
{
    for (const FormatName& entry : format_names)
        if (entry.format == format)
            return QLatin1String(entry.name);
    return QString();
}

bool format_readable(PaletteFormat format)
{
    return format != PaletteFormat::Css && format != PaletteFormat::Scss && format != PaletteFormat::Tokens;
}

namespace {

// Message 14 leaves the good sets readable, so the source comes back together with it; any other
// message refuses the bytes.
SourceRead depot_source(DepotReadResult depot)
{
    if (depot.message && depot.message->number != 14)
        return {std::nullopt, depot.message};
    PaletteSource source{PaletteSource::Kind::Depot, std::move(depot.records), {}};
    return {std::move(source), depot.message};
}

// Any message refuses; without one, the reader's record is taken as present and becomes the only
// record.
SourceRead set_source(SetReadResult set)
{
    if (set.message)
        return {std::nullopt, set.message};
    PaletteSource source{PaletteSource::Kind::Set, {std::move(*set.record)}, {}};
    return {std::move(source), std::nullopt};
}

} // namespace

SourceRead read_palette_source(PaletteFormat format, const QByteArray& bytes, const QString& path,
                               const DocumentSettings& settings)
{
    if (is_palette_format(format)) {
        // The format's own name goes to the byte reader; the list read is then turned into the
        // custom set it stands for, and a failure of either step stops the read.
        PaletteReadResult read = read_palette_bytes(format_name(format), bytes, settings);
        if (read.message)
            return {std::nullopt, read.message};
        SetReadResult set = read_palette_set(read.list, path, settings);
        if (set.message)
            return {std::nullopt, set.message};
        PaletteSource source{PaletteSource::Kind::Palette, {std::move(*set.record)}, std::move(read.list)};
        return {std::move(source), std::nullopt};
    }
    // A document in good order: read in one pass over its text as the set or depot its "type"
    // names; anything else is parsed once, then read likewise.
    if (std::optional<QuickDocument> quick = quick_scan_document(bytes.constData(), bytes.constData() + bytes.size())) {
        // type is checked for a discarded value before the comparison; anything but "depot" is
        // tried as a set, and a quick reader giving no value falls through to the full parse.
        if (!quick->type.is_discarded() && quick->type == "depot") {
            if (std::optional<DepotReadResult> depot = read_depot_quick(*quick, QFileInfo(path).absolutePath()))
                return depot_source(std::move(*depot));
        } else if (std::optional<SetReadResult> set = read_set_quick(*quick, settings)) {
            return set_source(std::move(*set));
        }
    }
    // When json_nesting_within refuses the bytes they count as unparsable without a parse; with
    // exceptions off, a parse error yields a discarded value instead of throwing.
    const Json document = json_nesting_within(bytes)
                              ? Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false)
                              : Json(Json::value_t::discarded);
    if (document.is_discarded()) {
        // The set reader gives the parser's own failure text (message 1).
        SetReadResult refused = read_set_json(bytes, settings);
        // If that reader gives no message, message 1 with no arguments is returned.
        return {std::nullopt, refused.message ? refused.message : std::optional<DocumentMessage>(DocumentMessage{1, {}})};
    }
    // Only an object whose "type" is "depot" goes to the depot reader, with the file's folder;
    // everything else, a non-object included, is left to the set reader.
    if (document.is_object() && document.contains("type") && document["type"] == "depot")
        return depot_source(read_depot_document(document, QFileInfo(path).absolutePath()));
    return set_source(read_set_document(document, settings));
}

// Counts from 1: number 3 of a five-set depot moves records[2] to be the only record and relabels
// the source a set, so the Set format then accepts it; on failure the source is left as it was.
std::optional<QString> pick_depot_set(PaletteSource& source, int number)
{
    if (source.kind != PaletteSource::Kind::Depot)
        return QStringLiteral("only a depot document holds several color sets to choose from.");
    if (number < 1 || number > static_cast<int>(source.records.size()))
        return QStringLiteral("the depot holds %1 color sets; there is no set %2.")
            .arg(source.records.size())
            .arg(number);
    PaletteRecord record = std::move(source.records[static_cast<size_t>(number - 1)]);
    source.records.clear();
    source.records.push_back(std::move(record));
    source.kind = PaletteSource::Kind::Set;
    return std::nullopt;
}

// Collects the streamed pieces into one buffer and keeps it only on success, so a failure returns
// no partial output; the companion passes through from the streaming overload.
Converted convert_palette(const PaletteSource& source, PaletteFormat format, const DocumentSettings& settings, bool grid,
                          const QString& output_path)
{
    QByteArray bytes;
    Converted result = convert_palette(source, format, settings, grid, output_path,
                                       [&bytes](const char* data, std::size_t size) {
                                           bytes.append(data, static_cast<int>(size));
                                       });
    if (result.failure.isEmpty())
        result.bytes = std::move(bytes);
    return result;
}

Converted convert_palette(const PaletteSource& source, PaletteFormat format,
                          const DocumentSettings& settings, bool grid, const QString& output_path,
                          const TextPieces& pieces)
{
    const bool depot = source.kind == PaletteSource::Kind::Depot;
    const bool palette = source.kind == PaletteSource::Kind::Palette;
    // whole hands a finished buffer to pieces in one call and document streams a set or depot
    // document through write_document; both return empty bytes because the output has already gone
    // to pieces.
    const auto whole = [&pieces](const QByteArray& bytes) {
        pieces(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return converted(QByteArray());
    };
    const auto document = [&](const QString& type) {
        write_document(type, source.records, settings, false, pieces);
        return converted(QByteArray());
    };
    try {
        switch (format) {
        case PaletteFormat::Set:
            // A depot with exactly one set may be written as a set document.
            if (source.records.size() != 1)
                return failed(QStringLiteral("a set document holds one color set, and the depot holds %1; choose "
                                             "one with --set=N or write a depot document.")
                                  .arg(source.records.size()));
            return document(QStringLiteral("set"));
        case PaletteFormat::Depot:
            return document(QStringLiteral("depot"));
        case PaletteFormat::Json:
            return document(depot ? QStringLiteral("depot") : QStringLiteral("set"));
        case PaletteFormat::Txt:
            // The report is built from the records for every kind, so a palette reports the set it
            // stands for.
            return whole(export_report(source.records, depot, settings));
        case PaletteFormat::Aco:
        case PaletteFormat::Ase:
        case PaletteFormat::Gpl:
        case PaletteFormat::Xml: {
            // A palette is written as its own colors and names and gets no companion.
            if (palette)
                return whole(palette_bytes(format, color_list(source.palette), settings));
            // The file's bytes go first, before the companion is made.
            whole(exchange_bytes(format, source.records, false, settings,
                                 gpl_palette_name(output_path, source.records, depot)));
            if (settings.grid_extns.isEmpty())
                return converted(QByteArray());
            // The companion path stays empty when the output goes to standard output, that is when
            // output_path is empty.
            const QString companion = output_path.isEmpty() ? QString() : grid_companion_path(output_path, settings.grid_extns);
            return converted(QByteArray(),
                             exchange_bytes(format, source.records, true, settings,
                                            gpl_palette_name(companion, source.records, depot)));
        }
        case PaletteFormat::Css:
        case PaletteFormat::Scss:
        case PaletteFormat::Tokens:
            // grid changes only the list built from sets; a palette's own list ignores it.
            return whole(palette_bytes(
                format, palette ? color_list(source.palette) : web_color_list(source.records, grid),
                settings));
        }
    } catch (const std::exception& error) {
        return failed(QString::fromUtf8(error.what()));
    }
    return failed(QStringLiteral("unknown format."));
}
