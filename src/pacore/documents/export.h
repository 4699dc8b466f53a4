#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include "pacore/color/color.h"
#include "pacore/color/grid.h"
#include "pacore/color/named_colors.h"
#include "pacore/save_file.h"


// One color set as documents, exchange formats, the depot, the local service and the undo
// history pass it around; the fields keep this order everywhere.
struct PaletteRecord
{
    std::array<Color, 5> colors;                     // indices 0-4, 0 the main color
    QString rule = QStringLiteral("custom");         // one of the eight harmony rule names
    QString name;                                    // empty for the current set
    QString desc;
    std::pair<double, double> time{-1.0, -1.0};      // (created, modified) seconds since 1970; < 0: unknown
    GridLocations grid_locations = default_grid_locations();
    GridAssitLocs grid_assitlocs;
    GridList grid_list;
    GridValues grid_values;
};

// The order in which the five colors of a set are listed, shown and written: main color in the middle.
inline constexpr std::array<int, 5> display_order{2, 1, 0, 3, 4};

// What the document functions need from the settings, as plain values so that they are
// testable without the shared state.
struct DocumentSettings
{
    QString version = QStringLiteral("v2.8.27-x2d3s3-pre"); // written into documents and reports
    QString site;                                           // home-page address, written likewise
    QString overflow = QStringLiteral("cutoff");            // mode of colors read from set documents
    QString swatch_ctp = QStringLiteral("rgb");             // ACO and ASE color space
    QString ase_type = QStringLiteral("process");           // ASE entry type
    QString grid_extns = QStringLiteral("_Grid");           // grid companion suffix; empty: none
    WhiteRef white_ref = d65_white_ref;                     // Lab reference white
};

// A message of the document functions by its number (1-24; 24 is a remark on a file that was
// read, not a failure) with its detail text, which may be
// empty. The Operation dock shows it, translated, in its warning box.
struct DocumentMessage
{
    int number = 0;
    QString detail;

    bool operator==(const DocumentMessage& other) const
    {
        return number == other.number && detail == other.detail;
    }
};

// The untranslated source text of message `number` ("" for an unknown number); the Operation
// dock translates these in its context "Operation".
const char* document_message_source(int number);

// The message as shown: its text, and when there is a detail a line break, "Detail:", a line
// break and the detail. Texts go through the translation context "Operation".
QString document_message_text(const DocumentMessage& message);

// ---- Records to documents. ----

// One palette entry per record: "rule", "name", "desc", "time", the colors in display order as
// "color_2" ... "color_4", then the four parts of the board layout.
nlohmann::ordered_json export_list(const std::vector<PaletteRecord>& records);

// A whole set ("set") or depot ("depot") document. `zero_time` writes every "time" as [0, 0]
// (the form of .temp files).
nlohmann::ordered_json document_json(const QString& type, const std::vector<PaletteRecord>& records,
                                     const DocumentSettings& settings, bool zero_time = false);

// The UTF-8 text of that document, exactly as write_json(document_json(...), 4) gives it, written
// straight from the records.
QByteArray document_bytes(const QString& type, const std::vector<PaletteRecord>& records,
                          const DocumentSettings& settings, bool zero_time = false);
// Receives a text piece by piece, in order.
using TextPieces = std::function<void(const char* data, std::size_t size)>;
// The same text handed to `pieces` a few sets at a time (at least 64 KiB each but the last), so
// that a long depot need not be held whole.
void write_document(const QString& type, const std::vector<PaletteRecord>& records,
                    const DocumentSettings& settings, bool zero_time, const TextPieces& pieces);
// The same as a std::string (a copy: for comparing with write_json).
std::string document_text(const QString& type, const std::vector<PaletteRecord>& records,
                          const DocumentSettings& settings, bool zero_time = false);

// The colors that the exchange formats write, with their names: per record the five colors in
// display order, a white separator and the five colors again each followed by its assistant
// colors; or, with export_grid, each record's fixed grid list or else its generated grid. Cut at
// max_len colors.
ExportColorList get_export_color_list(const std::vector<PaletteRecord>& records, bool export_grid = false,
                                      std::size_t max_len = 65535);

// ---- The exchange formats over records. Writers throw InvalidArgument when the records cannot
// be written; readers take the file's bytes and throw InvalidArgument for a broken file. ----

// The palette name that a GPL file written to `path` names in its header: a set's own name, else
// (the current set, a depot) the file's name without its extension, as other programs would name it.
QString gpl_palette_name(const QString& path, const std::vector<PaletteRecord>& records, bool depot);

QByteArray export_swatch(const std::vector<PaletteRecord>& records, const QString& ctp = QStringLiteral("rgb"),
                         bool export_grid = false, const WhiteRef& white_ref = d65_white_ref);
NamedColors import_swatch(const QByteArray& bytes, const WhiteRef& white_ref = d65_white_ref);
QByteArray export_ase(const std::vector<PaletteRecord>& records, const QString& ctp = QStringLiteral("rgb"),
                      const QString& asetp = QStringLiteral("process"), bool export_grid = false,
                      const WhiteRef& white_ref = d65_white_ref);
NamedColors import_ase(const QByteArray& bytes, const WhiteRef& white_ref = d65_white_ref);
// `palette_name` goes into the "Name:" header; files written by write_set_file and
// write_depot_file are named after the set, or after the file for the current set and the depot.
QByteArray export_gpl(const std::vector<PaletteRecord>& records, bool export_grid = false,
                      const QString& palette_name = QString());
NamedColors import_gpl(const QByteArray& bytes);
QByteArray export_xml(const std::vector<PaletteRecord>& records, bool export_grid = false);
NamedColors import_xml(const QByteArray& bytes);
// The body of the plain-text report (also printed on the console at exit): per record its name,
// rule, times, a table of the five colors, the full colors and the generated grid.
QString export_text(const std::vector<PaletteRecord>& records);
// The same body in UTF-8, appended to `text` (a report's header, say) without copying either.
void append_export_text(QByteArray& text, const std::vector<PaletteRecord>& records);
// The whole report as a TXT file holds it: four header lines (a set's or a depot's export, the
// home-page address, the version, the number of records), an empty line and export_text, in
// UTF-8.
QByteArray export_report(const std::vector<PaletteRecord>& records, bool depot,
                         const DocumentSettings& settings);
NamedColors import_text(const QByteArray& bytes);

// The grid companion of an exchange file: the suffix appended to the second-to-last piece of the
// path split at "." (my.colors.aco with "_Grid" gives my.colors_Grid.aco).
QString grid_companion_path(const QString& path, const QString& suffix);

// ---- Writing files. Each file goes through save_file (pacore/save_file.h), so a failed write
// never destroys an existing file; `target` says what the path may replace. ----

// Writes one set; the extension (letter case ignored) chooses the form: "zts", "json", "temp"
// (the set document; "temp" with zero times), "txt", "aco", "ase", "gpl", "xml" (exchange formats,
// the last four with a grid companion file unless the suffix is empty). Gives message 10 for
// another extension, 23 with the failure text when writing fails, and no value on success.
std::optional<DocumentMessage> write_set_file(const QString& path, const PaletteRecord& record,
                                              const DocumentSettings& settings,
                                              SaveTarget target = SaveTarget::UserPath);

// Writes the depot's records in order: "ztc", "json" or "temp" as the depot document, or an
// exchange format as above.
std::optional<DocumentMessage> write_depot_file(const QString& path, const std::vector<PaletteRecord>& records,
                                                const DocumentSettings& settings,
                                                SaveTarget target = SaveTarget::UserPath);

// ---- Reading documents. ----

// The set read, or the message that refused it (the caller's state must stay unchanged then).
struct SetReadResult
{
    std::optional<PaletteRecord> record;
    std::optional<DocumentMessage> message;
    // With a record read from another program's palette file: message 24 with the reader's
    // remarks (text read as Latin-1, lines left out) for the user.
    std::optional<DocumentMessage> note = std::nullopt;
};

// The depot's good entries in order and, when some entries were discarded, message 14 listing
// them; a message other than 14 means nothing was read.
struct DepotReadResult
{
    std::vector<PaletteRecord> records;
    std::optional<DocumentMessage> message;
};

// A set from a parsed document (the clipboard's text, a dropped or pasted object). Colors get
// `settings.overflow`, which also folds stored S and V outside [0, 1].
SetReadResult read_set_document(const nlohmann::ordered_json& document, const DocumentSettings& settings);

// The colors and names of another program's palette file, read by the reader that its extension
// names ("txt", "aco", "ase", "gpl", "xml", letter case ignored). A file that cannot be read, that
// the reader refuses or in which no color can be read gives message 19 (txt), 20 (aco, ase),
// 21 (gpl) or 22 (xml) with the failure text. The reader's remarks are in `list.notes`.
struct PaletteReadResult
{
    NamedColors list;
    std::optional<DocumentMessage> message;
};
PaletteReadResult read_palette_bytes(const QString& suffix, const QByteArray& bytes,
                                     const DocumentSettings& settings);
PaletteReadResult read_palette_file(const QString& path, const DocumentSettings& settings);

// A set from a file: "txt", "aco", "ase", "gpl" and "xml" through read_palette_file into a custom
// set whose fixed grid is the whole palette; anything else as a UTF-8 JSON set document.
SetReadResult read_set_file(const QString& path, const DocumentSettings& settings);

// The custom set that the colors of another program's palette file stand for, as read_set_file
// makes it: its first five colors in display order (white where there are fewer), the whole list
// as the board's fixed grid, named after `path` (the file's name without its last extension).
SetReadResult read_palette_set(const NamedColors& list, const QString& path, const DocumentSettings& settings);

// A depot from a parsed document; `folder` replaces "$curr_path$" in descriptions.
DepotReadResult read_depot_document(const nlohmann::ordered_json& document, const QString& folder = QString());

// The same from the UTF-8 JSON text of a set or depot document; text that is not JSON gives
// message 1 with the parser's failure text.
SetReadResult read_set_json(const QByteArray& bytes, const DocumentSettings& settings);
DepotReadResult read_depot_json(const QByteArray& bytes, const QString& folder = QString());

// The same, always through a parsed JSON value. The functions above read a document in good order
// in one pass over its text and give exactly what these give; tests and fuzzers compare the two.
SetReadResult read_set_json_value(const QByteArray& bytes, const DocumentSettings& settings);
DepotReadResult read_depot_json_value(const QByteArray& bytes, const QString& folder = QString());

// A depot from a UTF-8 JSON file; its folder replaces "$curr_path$" in descriptions.
DepotReadResult read_depot_file(const QString& path);

// ---- Clipboard texts, built from the four prefix settings: number (before, after), triple
// (open, separator, close), hex code (before, after), list (open, separator, close). ----

struct ColorTextPrefixes
{
    std::array<QString, 2> r_prefix{QString(), QString()};
    std::array<QString, 3> rgb_prefix{QStringLiteral("("), QStringLiteral(", "), QStringLiteral(")")};
    std::array<QString, 2> hec_prefix{QStringLiteral("'#"), QStringLiteral("'")};
    std::array<QString, 3> lst_prefix{QStringLiteral("["), QStringLiteral(", "), QStringLiteral("]")};
};

// One color as text: "rgb" (integers), "hsv" (stored single-precision values in their shortest
// form) or "hec" (the hex code). Throws InvalidArgument for another form.
QString color_text(const Color& color, const QString& form, const ColorTextPrefixes& prefixes = {});

// The five colors of a set in display order as one list text.
QString color_set_text(const std::array<Color, 5>& colors, const QString& form,
                       const ColorTextPrefixes& prefixes = {});

// ---- Documents on the clipboard and in drag and drop. ----

// A pasted text that is a document: a JSON object with "type" and "palettes" (the caller hands it
// to the set or depot reader by its type); no value for any other text.
std::optional<nlohmann::ordered_json> pasted_document(const QString& text);

// The file name under which a dragged document is written into the temporary folder:
// "Pallisto_Set_{}.zts" or, for a depot, "Pallisto_Depot_{}.ztc", with {} a non-negative number
// derived from the document's text.
QString drag_document_name(bool depot, const QByteArray& text);

// The untranslated text shown at start-up when the settings file failed to load, by the shared
// state's load_settings_failed (1 broken, 2 wrong version, 3 no version); "" otherwise.
const char* settings_message_source(int load_settings_failed);
